// Resource look-up over the roots, sprites sized from their PNG header, audio clips, and templates:
// a nested tree whose values are all set before any Awake, and malformed templates that name
// their file and node and leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "engine/BoxCollider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/RegularFile.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"

namespace fs = std::filesystem;

namespace {
// Shared by the probes of a test: the registry creates them from a template, so a test has no way
// to hand them its own list. The fixture empties it at the start and Take() drains it.
std::vector<std::string> g_calls;

/// Notes its Awake with the label of the probe on another node of the same template, to show
/// that every value of the tree was set before the first Awake.
class TestProbe : public Component {
public:
    std::string label, peer;
    int count = 0;
    // Refuses a field outside the list, then reads each value with a default, so a template may
    // leave all three out. The "hidden" probe of BOARD gives no peer and no count and ends up with
    // "" and 0.
    void Configure(const nlohmann::json& values) override {
        TemplateValues::CheckFields(values, {"label", "peer", "count"});
        label = TemplateValues::GetString(values, "label", "");
        peer = TemplateValues::GetString(values, "peer", "");
        count = TemplateValues::GetInt(values, "count", 0);
    }
    // Reads the peer's label, not its own state, because that is what tells the two build orders
    // apart. In BOARD the root wakes before the leaf, yet must print "peer=leaf"; were nodes
    // configured and woken one by one, the leaf's label would still be empty here. Prints "none"
    // when no node has that name or it holds no probe.
    void Awake() override {
        Node* other = GetNode().GetScene().Find(peer);
        TestProbe* probe = other ? other->GetComponent<TestProbe>() : nullptr;
        g_calls.push_back(label + ".Awake peer=" + (probe ? probe->label : "none") + " count=" + std::to_string(count));
    }
    // Noted as well, so that a build which wakes nodes and then destroys them cannot pass for one
    // that never woke them.
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Builds just the start of a PNG: 8 signature bytes, a 4-byte length, the 4-byte type, 13 bytes of
// header data and a 4-byte CRC, 33 bytes in all. There is no image data, so a sprite loaded from
// it proves that only the header is read.
std::string PngBytes(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // PNG stores its integers with the highest byte first whatever the machine's own order is: 136
    // becomes 00 00 00 88.
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    // Length of the header data that follows the type: 4 bytes of width, 4 of height and the 5
    // single-byte fields.
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end after the second byte.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, default methods
    be32(0);                                          // CRC: not checked for the size
    return bytes;
}

class ResourcesTest : public EngineTest {
protected:
    // The resource state is static and outlives a test, so it is reset first and the root added
    // after; the other way round the reset would take the root with it. Registering TestProbe
    // again for each test is allowed because the name keeps the same type.
    ResourcesTest() {
        g_calls.clear();
        Resources::Reset();
        ComponentRegistry::Register<TestProbe>("TestProbe");
        Resources::AddRoot(Root());
    }
    // Leaves no root, cached asset or registered asset behind for the tests that run next.
    ~ResourcesTest() override { Resources::Reset(); }

    std::string Root() { return TempDir() + "/Resources"; }
    // An empty root means Root(). Missing folders are created and an existing file is replaced,
    // which the malformed-template test relies on. Binary mode keeps the line-end bytes of the PNG
    // signature as they are on Windows, and the temporary stream closes at the end of its
    // statement, so the file is complete before a test loads it.
    void Write(const std::string& relative, const std::string& bytes, const std::string& root = "") {
        fs::path file = fs::path(root.empty() ? Root() : root) / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Returns the calls so far and leaves the list empty, so the next check sees only what
    // happened after this one.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

// Holds three probes: root and leaf name each other as peer, and the third sits under an inactive
// node. It also mixes the short forms of values: one number for a scale on all axes, two numbers
// where z is left out, and a colour as text with its alpha given apart.
const char* BOARD = R"({
  "name": "Board", "tag": "Respawn", "position": [1, 2, 3], "scale": 2, "rotation": 90,
  "components": [{"type": "TestProbe", "label": "root", "peer": "Leaf", "count": 1}],
  "children": [
    {"name": "Row", "scale": [1, 0.5], "children": [
      {"name": "Leaf", "position": [0.5, -1],
       "components": [
         {"type": "TestProbe", "label": "leaf", "peer": "Board", "count": 2},
         {"type": "SpriteRenderer", "sprite": "Faces/12", "sortingOrder": 4, "color": "#ff8000", "alpha": 0.5, "flipX": true}
       ]}
    ]},
    {"name": "Hidden", "active": false, "components": [{"type": "TestProbe", "label": "hidden"}]},
    {"name": "Hit", "components": [{"type": "BoxCollider", "center": [0, 0.5], "size": [2, 2, 1], "enabled": false}]}
  ]
})";
}  // namespace

// ---------------------------------------------------------------------------------------------
// Sprites and clips

TEST_F(ResourcesTest, SpriteSizeComesFromThePngHeader) {
    // Width and height differ, so swapping them would show. Both are above 127, so a reader that
    // took the bytes as signed chars would get negative numbers.
    Write("Faces/12.png", PngBytes(136, 128));
    auto sprite = Resources::LoadSprite("Faces/12");
    ASSERT_NE(sprite, nullptr);
    // The name is the last part of the path, without folder or extension.
    EXPECT_EQ(sprite->name, "12");
    EXPECT_EQ(sprite->pixelWidth, 136);
    EXPECT_EQ(sprite->pixelHeight, 128);
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
    // Pixels divided by pixels per unit: 136 / 100 = 1.36.
    EXPECT_FLOAT_EQ(sprite->WorldSize().x, 1.36f);
    EXPECT_FLOAT_EQ(sprite->WorldSize().y, 1.28f);
    EXPECT_EQ(fs::path(sprite->filePath), fs::path(Root()) / "Faces/12.png");
    EXPECT_EQ(Resources::LoadSprite("Faces/12"), sprite) << "cached by path";
}

TEST_F(ResourcesTest, AFileThatIsNotAPngGivesNoSpriteAndAnError) {
    std::string bad = PngBytes(10, 10);
    bad[1] = 'J';
    // Each case breaks one step of reading the header. Cutting at 20 bytes leaves the width whole
    // but no height (8 + 4 + 4 + 4), and byte 12 is the first letter of the chunk type, so the
    // third file has a good signature but no IHDR chunk.
    const std::pair<const char*, std::string> cases[] = {
        {"bad signature", bad},
        {"too short", PngBytes(10, 10).substr(0, 20)},
        {"no IHDR first", [] { auto b = PngBytes(10, 10); b[12] = 'X'; return b; }()},
        {"zero width", PngBytes(0, 10)},
    };
    int i = 0;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Every case gets a path of its own, so none can be answered with what was remembered for
        // an earlier one.
        std::string path = "Broken/" + std::to_string(i++);
        Write(path + ".png", bytes);
        // Made anew in each pass, so the count of one below covers this case alone.
        LogCapture caught;
        EXPECT_EQ(Resources::LoadSprite(path), nullptr);
        EXPECT_EQ(caught.Count(LogLevel::Error, path + ".png"), 1);
    }
}

TEST_F(ResourcesTest, NothingAtAPathGivesNullWithoutAnError) {
    EXPECT_EQ(Resources::LoadSprite("Faces/404"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Faces/404"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprite 'Faces/404' is missing"), 1) << "a missing picture is told once, by name";
    EXPECT_EQ(Resources::LoadClip("Sound/404"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/404"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(ResourcesTest, PathsCannotLeaveTheRoots) {
    // The file really exists one level above the root, so the nulls below come from refusing the
    // path and not from a missing file.
    Write("secret.json", R"({"name": "secret"})", TempDir());
    EXPECT_EQ(Resources::LoadTemplate("../secret"), nullptr);
    // Joining a std::filesystem path with an absolute one drops the left side, so a plain join
    // with the root would not keep an absolute path inside it.
    EXPECT_EQ(Resources::LoadTemplate(TempDir() + "/secret"), nullptr);
}

TEST_F(ResourcesTest, RootsAreSearchedInTheOrderAdded) {
    std::string second = TempDir() + "/Generated";
    // The fixture has already added Root(), so it comes before the second root; the same relative
    // path in both shows which one wins.
    Write("Prefabs/Both.json", R"({"name": "from first"})");
    Write("Prefabs/Both.json", R"({"name": "from second"})", second);
    Write("Prefabs/OnlySecond.json", R"({"name": "only second"})", second);
    Resources::AddRoot(second);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Both")->Root().name, "from first");
    ASSERT_NE(Resources::LoadTemplate("Prefabs/OnlySecond"), nullptr);
    // The file is still on disk and its template was loaded above, so a null afterwards shows that
    // both the root and the cached entry are gone.
    Resources::ClearRoots();
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Both"), nullptr) << "the cache goes with the roots";
}

TEST_F(ResourcesTest, ClipsAreWavFilesElseOgg) {
    // The contents are only the first letters of each format, enough because a clip is found here
    // by its path and extension and not decoded. "click" exists in both formats to show that .wav
    // wins.
    Write("Sound/click.wav", "RIFF");
    Write("Sound/click.ogg", "OggS");
    Write("Sound/bgm.ogg", "OggS");
    auto click = Resources::LoadClip("Sound/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name, "click");
    EXPECT_EQ(fs::path(click->filePath).extension(), ".wav");
    auto bgm = Resources::LoadClip("Sound/bgm");
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(fs::path(bgm->filePath).extension(), ".ogg");
}

TEST_F(ResourcesTest, RegisteredAssetsComeBeforeFiles) {
    // A real file lies at the path of the registered sprite, so the test shows precedence and not
    // merely a fallback for a missing file.
    Write("Faces/1.png", PngBytes(50, 50));
    // 20 by 40 pixels at 10 pixels per unit give the world size of 2 by 4 checked below.
    auto sprite = std::make_shared<Sprite>(Sprite{"made", "", 20, 40, 10});
    auto clip = std::make_shared<AudioClip>(AudioClip{"beep", ""});
    Resources::RegisterSprite("Faces/1", sprite);
    Resources::RegisterClip("Sound/beep", clip);
    EXPECT_EQ(Resources::LoadSprite("Faces/1"), sprite);
    EXPECT_EQ(Resources::LoadClip("Sound/beep"), clip);
    EXPECT_EQ(sprite->WorldSize(), Vector2(2, 4));
    // No file stands behind the clip, so once Reset() drops the registered one nothing is left to
    // find.
    Resources::Reset();
    EXPECT_EQ(Resources::LoadClip("Sound/beep"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Templates

TEST_F(ResourcesTest, ANestedTemplateIsBuiltWithEveryValueSetBeforeAnyAwake) {
    // The picture must be on disk before the board is built, since the leaf's SpriteRenderer looks
    // it up by path.
    Write("Faces/12.png", PngBytes(136, 128));
    Write("Prefabs/Board/Board.json", BOARD);
    auto source = Resources::LoadTemplate("Prefabs/Board/Board");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Board/Board"), source) << "cached by path";
    EXPECT_EQ(source->Path(), "Prefabs/Board/Board.json");

    Node* board = Instantiate(*source);
    // The parent wakes before its child. Taking the list here also empties it for the count after
    // the second build.
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.Awake peer=leaf count=1", "leaf.Awake peer=root count=2"}))
        << "each Awake already sees the other's values; the inactive child does not wake";

    ASSERT_EQ(GetScene().Roots().size(), 1u);
    EXPECT_EQ(GetScene().Roots()[0].get(), board);
    EXPECT_EQ(board->Name(), "Board");
    EXPECT_EQ(board->Tag(), "Respawn");
    EXPECT_EQ(board->LocalPosition(), Vector3(1, 2, 3));
    // A single number is the scale on all three axes.
    EXPECT_EQ(board->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(board->LocalRotation(), 90);
    ASSERT_EQ(board->ChildCount(), 3u);
    Node* row = board->GetChild(0);
    EXPECT_EQ(row->LocalScale(), Vector3(1, 0.5f, 1)) << "a missing z keeps scale 1";
    Node* leaf = row->FindChild("Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->LocalPosition(), Vector3(0.5f, -1, 0));
    EXPECT_EQ(leaf->Tag(), "Untagged");
    EXPECT_FALSE(board->GetChild(1)->ActiveSelf());
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    auto* sprite = leaf->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->GetSprite(), nullptr);
    EXPECT_EQ(sprite->GetSprite()->pixelWidth, 136);
    EXPECT_EQ(sprite->SortingOrder(), 4);
    // The hex text fills the tint alone; the template's "alpha" of 0.5 goes to the separate
    // material alpha checked next.
    EXPECT_EQ(sprite->GetColor(), Color::FromHex(0xFF8000));
    EXPECT_EQ(sprite->MaterialAlpha(), 0.5f);
    EXPECT_TRUE(sprite->FlipX());
    // Leaf sits under scales 2 (board) and 1 × 0.5 (row).
    EXPECT_FLOAT_EQ(sprite->WorldSize().x, 1.36f * 2);
    // The height is 1.28 × 0.5 × 2, so the two scales cancel out. The board's rotation of 90 does
    // not swap width and height: the size is measured along the sprite's own axes.
    EXPECT_FLOAT_EQ(sprite->WorldSize().y, 1.28f);

    auto* box = board->GetChild(2)->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(box->Size(), Vector3(2, 2, 1));
    EXPECT_FALSE(box->Enabled());

    // The first board is still in the scene, so this also shows that a template keeps nothing from
    // an earlier build.
    Node* second = Instantiate(*source, row);
    EXPECT_EQ(second->Parent(), row) << "a template can be built under a parent, any number of times";
    // Root and leaf wake again and the inactive child again does not. Only the number is compared:
    // two nodes are now called Leaf and two Board, so a look-up by name could give either.
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(ResourcesTest, MalformedTemplatesNameTheFileAndNodeAndLeaveNothingBehind) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;   // part of the error
        bool atInstantiate;    // the fault shows only when the tree is built
    };
    // Faults in the shape of the JSON appear on loading. Component types and their values are
    // checked against the registry and the components themselves, so those appear only on
    // building. Two of the late cases put a good probe before the fault, so a build that woke
    // nodes as it went would leave a call in the list. A node is named by its path from the root,
    // as in "A/B".
    const Case cases[] = {
        {"invalid JSON", R"({"name": "A", "children": [)", "Prefabs/Bad.json: parse error at line 1", false},
        {"number beyond a double", R"({"name": "A", "position": [7e7777, 0]})", "Prefabs/Bad.json: number overflow", false},
        {"not an object", R"([{"name": "A"}])", "Prefabs/Bad.json: the root node: a node is an object", false},
        {"no name", R"({"tag": "x"})", "Prefabs/Bad.json: the root node: missing field 'name'", false},
        {"unknown field", R"({"name": "-1", "children": [{"name": "Marker", "colour": "red"}]})",
         "Prefabs/Bad.json: node -1/Marker: unknown field 'colour'", false},
        {"wrong type of position", R"({"name": "A", "position": "left"})", "Prefabs/Bad.json: node A: field 'position'", false},
        {"wrong type of active", R"({"name": "A", "children": [{"name": "B", "active": 1}]})", "node A/B: field 'active'", false},
        {"child not an object", R"({"name": "A", "children": [3]})", "Prefabs/Bad.json: child 0 of node A: a node is an object", false},
        {"component without type", R"({"name": "A", "components": [{"label": "x"}]})",
         "Prefabs/Bad.json: node A: component 0: missing field 'type'", false},
        {"unknown component type",
         R"({"name": "A", "components": [{"type": "TestProbe", "label": "a"}],
             "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]})",
         "Prefabs/Bad.json: node A/B: unknown component type 'NoSuchThing'", true},
        {"values a component refuses",
         R"({"name": "A", "components": [{"type": "TestProbe", "label": "a"}, {"type": "SpriteRenderer", "sortingOrder": "high"}]})",
         "Prefabs/Bad.json: node A: component SpriteRenderer: field 'sortingOrder'", true},
        {"unknown component value", R"({"name": "A", "components": [{"type": "BoxCollider", "radius": 2}]})",
         "node A: component BoxCollider: unknown field 'radius'", true},
    };
    // Gives each failing build a place to leave a half-made child, besides the top of the scene.
    Node* parent = GetScene().CreateNode("parent");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is written anew for every case, so the cached template of the case before
        // must go; the reset also drops the root, which is why it is added again.
        Resources::Reset();
        Resources::AddRoot(Root());
        Write("Prefabs/Bad.json", c.json);
        std::string error;
        // The outer handler takes faults found on loading, the inner ones those found on building,
        // and atInstantiate says which of the two a case must reach.
        try {
            auto source = Resources::LoadTemplate("Prefabs/Bad");
            ASSERT_NE(source, nullptr);
            EXPECT_TRUE(c.atInstantiate) << "parsed, though the fault shows in the file alone";
            try {
                Instantiate(*source, parent);
            } catch (const std::runtime_error& e) {
                error = e.what();
            }
            // Builds once more without a parent. Its error is dropped because the first one is
            // already kept; the counts after the try show whether it left a node at the top of the
            // scene.
            try {
                Instantiate(*source);
            } catch (const std::runtime_error&) {
            }
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.atInstantiate) << e.what();
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(parent->ChildCount(), 0u);
        EXPECT_EQ(GetScene().Roots().size(), 1u) << "only the parent stays";
        // The parent carries no component, so even one here would be a remnant of a failed build.
        EXPECT_EQ(GetScene().AllComponents().size(), 0u);
        EXPECT_TRUE(Take().empty()) << "nothing of a failed build ever woke";
    }
}

// A child in a child in a child... 20 000 deep overflowed the stack; 10 000 deep took 365 MB.
TEST_F(ResourcesTest, ADeepOrHugeTemplateIsRefusedWithAClearMessage) {
    // Gives depth + 1 nodes, each inside the last. A node with children opens an object and an
    // array, so every tree level costs two levels of JSON: 70 gives 70 × 2 + 1 = 141, over the
    // limit of 128, while 60 gives 121 and is read.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
        text += R"({"name": "leaf"})";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    // Gives children + 1 nodes, since the root counts too.
    auto wide = [](int children) {
        std::string text = R"({"name": "root", "children": [)";
        for (int i = 0; i < children; ++i) text += std::string(i ? "," : "") + R"({"name": "c"})";
        return text + "]}";
    };
    // In the wide case the root and children 0 to 19998 make 20000 nodes, so child 19999 is the
    // first one too many and the one the message names.
    const std::pair<std::string, const char*> refused[] = {
        {nested(20000), "Prefabs/Deep.json: nested deeper than 128 levels"},
        {nested(10000), "nested deeper than 128 levels"},
        {nested(70), "nested deeper than 128 levels"},
        {wide(20001), "Prefabs/Deep.json: child 19999 of node root: a template holds at most 20000 nodes"},
    };
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(message);
        try {
            // Parsed straight from text; the path only serves to name the source in the error.
            Template::Parse(text, "Prefabs/Deep.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(Template::Parse(nested(60), "Prefabs/Deep.json")) << "a deep but sane tree is read";
    // With the root this is exactly 20000 nodes, the largest number allowed.
    EXPECT_NO_THROW(Template::Parse(wide(19999), "Prefabs/Deep.json"));
}

TEST_F(ResourcesTest, ATemplateThatIsNoFileOrTooLargeIsAnErrorNamingIt) {
    Write("Prefabs/Big.json", R"({"name": "big"})");
    // Growing the file pads it with zero bytes to one byte over the cap. The message must speak of
    // the size, so the limit has to act before the text is parsed.
    std::filesystem::resize_file(Root() + "/Prefabs/Big.json", RegularFile::DATA_CAP + 1);
    try {
        Resources::LoadTemplate("Prefabs/Big");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Prefabs/Big.json: cannot be read: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("more than the 4 MiB a file may have"), std::string::npos) << e.what();
    }
}

TEST_F(ResourcesTest, ColoursAreArraysOrHexText) {
    using nlohmann::json;
    // Three numbers leave alpha at 1; a fourth sets it.
    EXPECT_EQ(TemplateValues::ToColor(json::parse("[1, 0, 0.5]")), Color(1, 0, 0.5f, 1));
    EXPECT_EQ(TemplateValues::ToColor(json::parse("[0, 0, 0, 0.25]")), Color(0, 0, 0, 0.25f));
    EXPECT_EQ(TemplateValues::ToColor("#FF8000"), Color::FromHex(0xFF8000));
    // Eight digits carry the alpha in the last two: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_EQ(TemplateValues::ToColor("#00000080"), Color(0, 0, 0, 128 / 255.0f));
    // In order: five digits, digits that are not hex, no '#', a channel above 1, too few and too
    // many numbers, a text among the numbers, and a value that is neither array nor text.
    for (const char* bad : {R"("#12345")", R"("#zzzzzz")", R"("red")", "[2, 0, 0]", "[1, 1]", "[1, 1, 1, 1, 1]", R"([1, "x", 1])", "7"}) {
        SCOPED_TRACE(bad);
        // std::invalid_argument is not a std::runtime_error, so code that calls this directly and
        // catches only the failures of templates would let it through.
        EXPECT_THROW(TemplateValues::ToColor(json::parse(bad)), std::invalid_argument);
    }
}

TEST_F(ResourcesTest, ASpriteRendererWithoutArtStillWorks) {
    Write("Prefabs/Tile.json",
          R"({"name": "Tile", "scale": [2, -1], "components": [{"type": "SpriteRenderer", "sprite": "Faces/none", "size": [1.5, 2]}]})");
    // The template may go at the end of this statement; the built node does not depend on it.
    Node* tile = Instantiate(*Resources::LoadTemplate("Prefabs/Tile"));
    auto* renderer = tile->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    EXPECT_TRUE(renderer->SpriteMissing()) << "drawn as a placeholder";
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << "missing art is not an error";
    EXPECT_EQ(renderer->Size(), Vector2(1.5f, 2));
    // 1.5 × 2 = 3 across, and 2 × 1 = 2 up, with the sign of the -1 dropped.
    EXPECT_EQ(renderer->WorldSize(), Vector2(3, 2)) << "a mirrored scale still has a positive extent";
    // With neither a size of its own nor a sprite to take one from, the extent is zero.
    renderer->ClearSize();
    EXPECT_EQ(renderer->WorldSize(), Vector2(0, 0));

    renderer->SetColor({1, 1, 1, 0.5f});
    renderer->SetMaterialAlpha(0.5f);
    EXPECT_EQ(renderer->GetColor().a, 0.5f) << "the tint keeps its own alpha";
    // The drawn alpha is the product of the two, 0.5 × 0.5, and neither stored value changes.
    EXPECT_EQ(renderer->DrawnColor().a, 0.25f);
    // Values above 1 are held at 1.
    renderer->SetMaterialAlpha(3);
    EXPECT_EQ(renderer->MaterialAlpha(), 1);
}

// Needs no engine, so it does without the fixture. The name is its own because registered names
// last for the whole test program.
TEST(ComponentRegistryNames, ANameTakenByAnotherTypeIsRefused) {
    ComponentRegistry::Register<BoxCollider>("RegistryTestBox");
    // The same type under the same name is accepted, which the fixture above needs, as it
    // registers its probe before every test.
    EXPECT_NO_THROW(ComponentRegistry::Register<BoxCollider>("RegistryTestBox"));
    EXPECT_THROW(ComponentRegistry::Register<SpriteRenderer>("RegistryTestBox"), std::logic_error);
    EXPECT_TRUE(ComponentRegistry::Has("RegistryTestBox"));
}
