// The single-instance bases: one creation per type, the holder node of a component singleton,
// finding a scene component first, DoDestroy giving a fresh instance, and the reset of everything.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "SingletonReset.h"
#include "framework/CryptoMD5.h"
#include "framework/LDebug.h"
#include "framework/Singleton.h"
#include "framework/SingletonMono.h"
#include "framework/SingletonRegistry.h"
#include "framework/TypeName.h"

using VantorFramework::Base::Singleton;
using VantorFramework::Base::SingletonMono;
using VantorFramework::Base::SingletonRegistry;

namespace {
// Counts per type, so a second construction shows.
template <class Tag>
struct Counts {
    // Each Tag gets its own pair of counters, and they run on from test to test without being set
    // back. A test therefore reads them first and checks the difference, not the absolute count.
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> gone{0};
};

class PlainModel : public Singleton<PlainModel> {
public:
    // The serial tells two objects apart even when the second is allocated at the address of the
    // first: if one object gets 1, the next gets 2.
    PlainModel() : serial(++Counts<PlainModel>::made) {}
    ~PlainModel() { ++Counts<PlainModel>::gone; }
    int serial;
    int value = 0;
};

// Slow to build, so threads asking at once all arrive while the first is still constructing.
class SlowModel : public Singleton<SlowModel> {
public:
    SlowModel() {
        // The sleep comes before the count, so without a lock several of the eight threads would
        // enter the constructor within these 20 ms and made would rise by more than one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++Counts<SlowModel>::made;
    }
};

// A destructor that asks for another singleton: ResetAll must not leave that one behind.
class Dependent : public Singleton<Dependent> {
public:
    // Instance() creates a PlainModel when there is none, so deleting a Dependent can bring back
    // one that the same reset has already removed.
    ~Dependent() { PlainModel::Instance().value = 42; }
};

namespace game {
class GameConfig : public SingletonMono<GameConfig> {
public:
    GameConfig() : serial(++Counts<GameConfig>::made) {}
    void OnDestroy() override { ++Counts<GameConfig>::gone; }
    int serial;
};
namespace audio {
class AudioManager : public SingletonMono<AudioManager> {};
}  // namespace audio
}  // namespace game

// A template component, to see that only the namespaces in front of the outer name are cut and
// those inside the angle brackets stay.
template <class T>
class Boxed : public SingletonMono<Boxed<T>> {};

class SingletonTest : public SingletonReset {};
}  // namespace

TEST_F(SingletonTest, PlainInstanceIsCreatedOnceAndDoDestroyDeletesIt) {
    int madeBefore = Counts<PlainModel>::made, goneBefore = Counts<PlainModel>::gone;
    PlainModel& first = PlainModel::Instance();
    first.value = 7;
    // The serial is copied out because first dangles after DoDestroy.
    int firstSerial = first.serial;
    EXPECT_EQ(&PlainModel::Instance(), &first);
    EXPECT_EQ(Counts<PlainModel>::made, madeBefore + 1);

    PlainModel::DoDestroy();
    EXPECT_FALSE(PlainModel::HasInstance());
    EXPECT_EQ(Counts<PlainModel>::gone, goneBefore + 1);
    PlainModel& fresh = PlainModel::Instance();
    EXPECT_EQ(fresh.serial, firstSerial + 1);  // a new object, with default values
    EXPECT_EQ(fresh.value, 0);
}

TEST_F(SingletonTest, ThreadsAskingAtOnceGetOneInstance) {
    int madeBefore = Counts<SlowModel>::made;
    std::vector<std::thread> threads;
    std::vector<SlowModel*> seen(8);
    // The vector has its full size before the threads start and each thread writes only its own
    // element, so the writes need no lock. The index is captured by value because the loop goes on
    // changing it.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &SlowModel::Instance(); });
    // All threads must be joined before made and seen are read, and a thread still joinable when
    // the vector is destroyed would end the process.
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counts<SlowModel>::made, madeBefore + 1);
    for (SlowModel* p : seen) EXPECT_EQ(p, seen[0]);
}

namespace {
// One case per component type: the holder's name, and that a second request makes nothing new.
template <class T>
void ExpectOneHolder(Scene& scene, const std::string& holderName) {
    SCOPED_TRACE(holderName);
    // The scene must not hold a T yet. Otherwise Instance() would take that one and the root count
    // would not grow.
    std::size_t rootsBefore = scene.Roots().size();
    T& first = T::Instance();
    T& second = T::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(scene.Roots().size(), rootsBefore + 1);
    Node& holder = first.GetNode();
    EXPECT_EQ(holder.Name(), holderName);
    EXPECT_EQ(holder.Flags(), HideFlags::HideAndDontSave);
    EXPECT_TRUE(holder.KeptAcrossLoads());
    // The root count would miss a second component put on the same holder, so the components are
    // counted too.
    EXPECT_EQ(scene.FindObjectsOfType<T>(true).size(), 1u);
}
}  // namespace

TEST_F(SingletonTest, ComponentSingletonMissingFromTheSceneGetsOneHiddenHolder) {
    ExpectOneHolder<game::GameConfig>(GetScene(), "_Singleton(GameConfig)");
    ExpectOneHolder<game::audio::AudioManager>(GetScene(), "_Singleton(AudioManager)");
    // The text {anonymous} is how GCC spells an unnamed namespace, so this expected name depends
    // on the compiler.
    ExpectOneHolder<Boxed<game::GameConfig>>(GetScene(), "_Singleton(Boxed<{anonymous}::game::GameConfig>)");
}

TEST(TypeNameTest, ShortNameDropsTheNamespacesInFrontOfTheName) {
    using VantorFramework::Base::type_name_detail::ShortName;
    struct Case {
        const char* pretty;
        const char* name;
    };
    // The first three cases use GCC's form, where the type ends at a semicolon, the last Clang's,
    // where it ends at the bracket. In ns::Box<ns::Item, 3> the last :: lies inside the arguments,
    // so cutting there would wrongly leave "Item, 3>".
    for (Case c : {
             Case{"const std::string& TypeName() [with T = GameManager; std::string = std::__cxx11::basic_string<char>]", "GameManager"},
             Case{"const std::string& TypeName() [with T = a::b::GameConfig; std::string = x]", "GameConfig"},
             Case{"const std::string& TypeName() [with T = ns::Box<ns::Item, 3>; std::string = x]", "Box<ns::Item, 3>"},
             Case{"const std::string &TypeName() [T = ns::Outer::Inner]", "Inner"},
         }) {
        EXPECT_EQ(ShortName(c.pretty), c.name) << c.pretty;
    }
}

TEST_F(SingletonTest, ComponentSingletonTakesTheSceneComponentFirstEvenOnAnInactiveNode) {
    Node* placed = GetScene().CreateNode("Config");
    auto* config = placed->AddComponent<game::GameConfig>();
    placed->SetActive(false);
    // Counted after the placed node was added, so any growth would come from Instance().
    std::size_t roots = GetScene().Roots().size();

    EXPECT_EQ(&game::GameConfig::Instance(), config);
    EXPECT_EQ(GetScene().Roots().size(), roots);  // no holder made
    EXPECT_EQ(GetScene().Find("_Singleton(GameConfig)"), nullptr);
}

TEST_F(SingletonTest, ComponentDoDestroyDestroysItAndTheNextInstanceIsFresh) {
    int goneBefore = Counts<game::GameConfig>::gone;
    auto& first = game::GameConfig::Instance();
    int firstSerial = first.serial;
    // The Ref turns empty once the component is gone, so it can still be asked after the frame,
    // when first itself dangles.
    Ref<game::GameConfig> firstRef(&first);

    game::GameConfig::DoDestroy();
    EXPECT_EQ(game::GameConfig::Existing(), nullptr);
    EXPECT_TRUE(first.IsDestroying());  // destruction is deferred to the end of the frame

    auto& fresh = game::GameConfig::Instance();  // same frame: the doomed one is not taken again
    EXPECT_EQ(fresh.serial, firstSerial + 1);
    App().Frame();
    EXPECT_FALSE(firstRef);
    // Exactly one more: the frame removed the old component and left the fresh one alone.
    EXPECT_EQ(Counts<game::GameConfig>::gone, goneBefore + 1);
    EXPECT_EQ(&game::GameConfig::Instance(), &fresh);
}

TEST_F(SingletonTest, ComponentDestroyedBySomeoneElseIsReplaced) {
    auto& first = game::GameConfig::Instance();
    int firstSerial = first.serial;
    // This goes past DoDestroy, so the singleton has to notice by itself that the object it knew
    // is gone.
    GetScene().Destroy(&first.GetNode());
    App().Frame();
    EXPECT_EQ(game::GameConfig::Instance().serial, firstSerial + 1);
}

TEST_F(SingletonTest, ResetAllResetsEverySingletonAndTheFrameworkSettings) {
    PlainModel::Instance().value = 5;
    (void)Dependent::Instance();
    auto& config = game::GameConfig::Instance();
    Ref<game::GameConfig> configRef(&config);
    VantorFramework::LDebug::SetEnable(true);
    VantorFramework::CryptoMD5::SetSalt("0123456789abc");

    SingletonRegistry::ResetAll();

    EXPECT_FALSE(Dependent::HasInstance());
    // Dependent's destructor re-created PlainModel; the next pass removed that one too.
    EXPECT_FALSE(PlainModel::HasInstance());
    EXPECT_EQ(game::GameConfig::Existing(), nullptr);
    // No frame has run since the reset, so the component still exists and the Ref may be
    // dereferenced.
    EXPECT_TRUE(configRef->IsDestroying());
    EXPECT_FALSE(VantorFramework::LDebug::Enable());
    EXPECT_EQ(VantorFramework::CryptoMD5::Salt(), VantorFramework::CryptoMD5::DEFAULT_SALT);
}
