// Composite formatting: positional placeholders with mixed arguments, and the errors for missing
// parts and bad formats.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/CSExtention.h"

using VantorFramework::CSExtention;
using VantorFramework::FormatArg;

TEST(CSExtentionTest, FormatsPositionalPlaceholders) {
    EXPECT_EQ(CSExtention::FormatWith("LEVEL {0}", {7}), "LEVEL 7");
    EXPECT_EQ(CSExtention::FormatWith("{1} of {0}", {3, "stars"}), "stars of 3");
    EXPECT_EQ(CSExtention::FormatWith("{0}{0}", {"ab"}), "abab");
    EXPECT_EQ(CSExtention::FormatWith("{{{0}}}", {1.5f}), "{1.5}");
    EXPECT_EQ(CSExtention::FormatWith("{0:04}", {7}), "0007");
    EXPECT_EQ(CSExtention::FormatWith("{0} {1} {2}", {-2, 0.25, std::string("s")}), "-2 0.25 s");
    EXPECT_EQ(CSExtention::FormatWith("no placeholders", {}), "no placeholders");
    EXPECT_EQ(CSExtention::FormatWith("{0}/{1}", 3, 10u), "3/10");
    std::vector<FormatArg> args{"x", 2};
    EXPECT_EQ(CSExtention::FormatWith("{0}{1}", args), "x2");
}

TEST(CSExtentionTest, ErrorsNameTheMissingPartOrHoldTheFormat) {
    const std::string format = "Point {0}-{1}";
    const std::vector<FormatArg> args{1, 2};
    struct Case {
        const char* what;
        std::string (*call)(const std::string&, const std::vector<FormatArg>&);
        const char* expected;  // text the message must hold
    };
    for (Case c : {
             Case{"missing format", [](const std::string&, const std::vector<FormatArg>& a) { return CSExtention::FormatWith(nullptr, &a); },
                  "missing: format"},
             Case{"missing args", [](const std::string& f, const std::vector<FormatArg>&) {
                      return CSExtention::FormatWith(&f, static_cast<const std::vector<FormatArg>*>(nullptr));
                  },
                  "missing: args"},
             Case{"placeholder beyond the arguments",
                  [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("{0} {2}", {1, 2}); }, "{0} {2}"},
             Case{"unclosed brace", [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("LEVEL {0", {1}); },
                  "LEVEL {0"},
             Case{"stray closing brace",
                  [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("a } b", {1}); }, "a } b"},
         }) {
        SCOPED_TRACE(c.what);
        try {
            c.call(format, args);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(CSExtention::FormatWith(&format, &args), "Point 1-2");
}
