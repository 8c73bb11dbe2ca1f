// Composite formatting: positional placeholders with mixed arguments, widths and number formats as
// the game's texts write them, and the errors for missing parts and bad formats.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/CSExtention.h"

using VantorFramework::CSExtention;
using VantorFramework::FormatArg;

// Feeds format strings and arguments to the formatter and compares the text, or the error, that
// comes back. The first test covers placeholder order, repetition, escaped braces and the
// different ways to pass arguments. The second runs a table of widths and number formats through
// one call, and the third does the same for failures, each of which must be an invalid_argument
// whose message holds a given text. The tests share no state, so cases can be added or moved
// freely.
TEST(CSExtentionTest, FormatsPositionalPlaceholders) {
    EXPECT_EQ(CSExtention::FormatWith("LEVEL {0}", {7}), "LEVEL 7");
    EXPECT_EQ(CSExtention::FormatWith("{1} of {0}", {3, "stars"}), "stars of 3");
    EXPECT_EQ(CSExtention::FormatWith("{0}{0}", {"ab"}), "abab");
    // Doubled braces stand for literal ones: "{{" gives "{", "{0}" gives 1.5 and "}}" gives "}".
    EXPECT_EQ(CSExtention::FormatWith("{{{0}}}", {1.5f}), "{1.5}");
    EXPECT_EQ(CSExtention::FormatWith("{0} {1} {2}", {-2, 0.25, std::string("s")}), "-2 0.25 s");
    EXPECT_EQ(CSExtention::FormatWith("no placeholders", {}), "no placeholders");
    // Arguments can also be passed directly, without a braced list, and their types may differ.
    EXPECT_EQ(CSExtention::FormatWith("{0}/{1}", 3, 10u), "3/10");
    std::vector<FormatArg> args{"x", 2};
    EXPECT_EQ(CSExtention::FormatWith("{0}{1}", args), "x2");
}

TEST(CSExtentionTest, WidthsAndNumberFormats) {
    struct Case {
        const char* format;
        // One argument type holds integers, fractions, strings, booleans and characters, which
        // lets a single table cover them all.
        FormatArg arg;
        const char* expected;
    };
    // Rules behind the less obvious rows: halves round away from zero (2.5 with F0 gives 3, and
    // 0.375 as a percentage is 37.5, so 38%), and a negative that rounds to zero loses its sign
    // (-0.04 gives 0.0). Widths count characters, not bytes: "∞" takes three bytes but still gets
    // two spaces in a width of 3. Digits fill a pattern from the right, so 1234 in 00:00 is 12:34.
    // Sections split by semicolons serve positive, negative and zero values in that order.
    for (const Case& c : {
             // the game's own texts: clock parts, level numbers, analytics names, the FPS line
             Case{"{0:00}", 5, "05"}, Case{"{0:00}", 62, "62"}, Case{"{0:00}", 0, "00"},
             Case{"LEVEL_{0:0000}", 7, "LEVEL_0007"}, Case{"{0:0000}", 12345, "12345"}, Case{"{0:0000}", -7, "-0007"},
             Case{"CHR{0:00}", 3, "CHR03"}, Case{"{0:F1}", 59.96f, "60.0"}, Case{"{0:f1}", 0.25, "0.3"},
             Case{"{0:F1}", -0.04, "0.0"}, Case{"{0:F0}", 2.5, "3"}, Case{"{0:F}", 1.0 / 3, "0.33"},
             Case{"{0}% completed", 38, "38% completed"}, Case{"X{0}", 5, "X5"}, Case{"Chapter {0} ", 2, "Chapter 2 "},
             // widths
             Case{"[{0,5}]", 42, "[   42]"}, Case{"[{0,-5}]", 42, "[42   ]"}, Case{"[{0,2}]", 12345, "[12345]"},
             Case{"[{0,3}]", "∞", "[  ∞]"}, Case{"[{0,6:F1}]", 3.14159, "[   3.1]"}, Case{"[{0, 4 : 00}]", 7, "[  07]"},
             // other standard formats
             Case{"{0:D3}", 7, "007"}, Case{"{0:D}", -12, "-12"}, Case{"{0:N0}", 1234567, "1,234,567"},
             Case{"{0:N2}", 1234.5, "1,234.50"}, Case{"{0:X4}", 255, "00FF"}, Case{"{0:x}", 255, "ff"},
             Case{"{0:E2}", 1234.5, "1.23E+003"}, Case{"{0:G3}", 0.012345, "0.0123"},
             // custom patterns
             Case{"{0:#,##0}", 9876543, "9,876,543"}, Case{"{0:0.0#}", 2.5, "2.5"}, Case{"{0:0.0#}", 2.125, "2.13"},
             Case{"{0:#.##}", 0.5, ".5"}, Case{"{0:0%}", 0.375, "38%"}, Case{"{0:00:00}", 1234, "12:34"},
             Case{"{0:'#'0}", 4, "#4"}, Case{"{0:0;(0);zero}", -3, "(3)"}, Case{"{0:0;(0);zero}", 0, "zero"},
             Case{"{0:0.00}", 1.005, "1.00"},  // 1.005 is a hair below it as a double
             // what a number format leaves alone
             Case{"{0:00}", "text", "text"}, Case{"{0}", true, "True"}, Case{"{0}", 1.5f, "1.5"}, Case{"{0:0000}", 'c', "c"},
         }) {
        // The format labels a failure, since all the cases share one assertion.
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CSExtention::FormatWith(c.format, std::vector<FormatArg>{c.arg}), c.expected);
    }
}

TEST(CSExtentionTest, ErrorsNameTheMissingPartOrHoldTheFormat) {
    const std::string format = "Point {0}-{1}";
    const std::vector<FormatArg> args{1, 2};
    struct Case {
        const char* what;
        // A plain function pointer, to which only lambdas without captures convert; that is why
        // the format and the arguments are handed in as parameters.
        std::string (*call)(const std::string&, const std::vector<FormatArg>&);
        const char* expected;  // text the message must hold
    };
    for (Case c : {
             // The pointer form of the call is the one that can express an absent format or absent
             // arguments.
             Case{"missing format", [](const std::string&, const std::vector<FormatArg>& a) { return CSExtention::FormatWith(nullptr, &a); },
                  "missing: format"},
             Case{"missing args", [](const std::string& f, const std::vector<FormatArg>&) {
                      // The cast gives the null a type, so that the overload taking a pointer to a
                      // vector is chosen.
                      return CSExtention::FormatWith(&f, static_cast<const std::vector<FormatArg>*>(nullptr));
                  },
                  "missing: args"},
             Case{"placeholder beyond the arguments",
                  [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("{0} {2}", {1, 2}); }, "{0} {2}"},
             Case{"unclosed brace", [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("LEVEL {0", {1}); },
                  "LEVEL {0"},
             Case{"whole-number format of a fraction",
                  [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("{0:D2}", {1.5}); }, "{0:D2}"},
             Case{"width that is not a number",
                  [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("{0,x}", {1}); }, "{0,x}"},
             Case{"stray closing brace",
                  [](const std::string&, const std::vector<FormatArg>&) { return CSExtention::FormatWith("a } b", {1}); }, "a } b"},
         }) {
        SCOPED_TRACE(c.what);
        try {
            c.call(format, args);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            // Searches for a part of the message, so the wording around it can change. For
            // malformed input that part is the format itself, which lets a reader find the
            // offending text.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // The same pointer overload with both parts present, showing that the first two errors came
    // from the nulls and not from passing pointers.
    EXPECT_EQ(CSExtention::FormatWith(&format, &args), "Point 1-2");
}
