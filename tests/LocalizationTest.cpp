/*
 * Checks how the game picks its language, loads the word file and puts words on labels, from a
 * single manager up to the built program. The fixture writes a language file to a temporary
 * folder, starts a runtime on it with a small scene, and the tests then read label texts, prefs,
 * logs and dumps. Other tests set the locale variables and read them back through the runtime, or
 * start the game binary and parse the dump it prints. The last one compares the keys in the
 * shipped scenes with the shipped words. The manager is reached through a static instance, so a
 * scene must be loaded before it is used.
 */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "GameTestSupport.h"
#include "engine/platform/SystemLanguage.h"
#include "game/localization/LocaleString.h"
#include "game/localization/LocalizationManager.h"

namespace {

namespace fs = std::filesystem;
using game::LocalizationManager;

// RU and EN entries stand both at the top and two elements deep, and the UA entry has a code that
// the scene's tags leave out.
const char* kWords = R"(<Data>
  <RU Key="play" Word="Играть"/>
  <EN Key="play" Word="Play"/>
  <Menu>
    <Inner>
      <RU Key="quit" Word="Выход"/>
      <EN Key="quit" Word="Quit"/>
    </Inner>
  </Menu>
  <UA Key="play" Word="Грати"/>
</Data>
)";

// Sets the locale variables for the test and puts the old ones back.
class LocaleEnv {
  public:
    // All old values are copied before the first one is changed. An unset variable is kept as
    // nullopt, so it is not confused with one set to an empty text.
    LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang) {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }
    ~LocaleEnv() {
        for (size_t i = 0; i < saved_.size(); ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

  private:
    // Null removes the variable; an empty text sets it to empty.
    static void set(const char* name, const char* v) {
        if (v)
            setenv(name, v, 1);
        else
            unsetenv(name);
    }
    // The order matters: saved_ holds the old values by the same index.
    static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// A language file of the test's own in a content folder of its own, and a scene with two labels.
class Localization : public ::testing::Test {
  protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("ragride-lang-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt;

    Localization() { gametest::registerTypes(); }
    ~Localization() override { fs::remove_all(dir); }

    // The lang folder must exist already, since an ofstream creates no directories.
    void writeWords(const std::string& xml) {
        std::ofstream(dir / "lang" / "words.xml") << xml;
    }
    // Without `xml` the content folder has no language file.
    void start(const std::string& device, std::optional<std::string> xml = std::string(kWords)) {
        // A test may start several times; without this a start with no file would still find the
        // words of the one before.
        fs::remove_all(dir);
        fs::create_directories(dir / "lang");
        if (xml) writeWords(*xml);
        engine::RuntimeConfig c;
        c.contentDir = dir.string();
        c.deviceLanguage = device;
        // The assignment destroys the runtime of an earlier start, and only then is the new scene
        // loaded.
        rt = std::make_unique<engine::Runtime>(c);
        // The two labels differ in shape: Play has its Text on a child object, Quit has Text and
        // LocaleString on the same object.
        engine::SceneFile::loadText(rt->scene(), R"({"name": "S", "children": [
          {"name": "Lang", "components": [{"type": "LocalizationManager", "tags": ["RU", "EN"],
                                           "languageFile": "lang/words.xml"}]},
          {"name": "Play", "components": [{"type": "LocaleString", "Key": "play"}], "children": [
            {"name": "PlayText", "components": [{"type": "Text", "text": "play?"}]}]},
          {"name": "Quit", "components": [{"type": "Text", "text": "quit?"}, {"type": "LocaleString", "Key": "quit"}]}
        ]})",
                                    "lang-test.json");
        rt->frame(1.0f / 60);
    }
    // Valid only after start(), which loads the scene that holds the manager.
    LocalizationManager& manager() { return *LocalizationManager::instance; }
    std::string label(const std::string& name) {
        for (auto& o : rt->scene().objects())
            if (o->name() == name) return o->get<engine::Text>()->text;
        return "<none>";
    }
};

TEST_F(Localization, OnlyARussianDeviceShowsRussian) {
    struct Case {
        const char* device;
        const char* lang;
        const char* play;
    };
    // "rup_RO" begins with "ru" but is another language, so comparing just the first two letters
    // would fail here. "C" names no language and gets English.
    for (Case c : {Case{"ru_RU.UTF-8", "RU", "Играть"}, Case{"ru", "RU", "Играть"}, Case{"zh_CN.UTF-8", "EN", "Play"},
                   Case{"uk_UA.UTF-8", "EN", "Play"}, Case{"en_GB.UTF-8", "EN", "Play"}, Case{"C", "EN", "Play"},
                   Case{"rup_RO", "EN", "Play"}}) {
        SCOPED_TRACE(c.device);
        start(c.device);
        EXPECT_EQ(manager().GetLang(), c.lang);
        EXPECT_EQ(rt->prefs().getString("SLanguageL"), c.lang) << "the device's choice overwrites the stored one";
        EXPECT_EQ(label("PlayText"), c.play) << "the first label of the subtree takes the word";
    }
}

TEST_F(Localization, NestedEntriesLoadAndCodesOutsideTheTagsDoNot) {
    start("en_US.UTF-8");
    EXPECT_EQ(label("Quit"), "Quit");
    // The RU words are loaded too, although the device chose EN.
    EXPECT_EQ(manager().GetWord("RU", "quit"), "Выход");
    EXPECT_EQ(manager().languages.count("UA"), 0u);
    EXPECT_EQ(manager().GetWord("UA", "play"), std::nullopt);
    EXPECT_EQ(manager().GetWord("EN", "Play"), std::nullopt) << "keys compare with their case";
    EXPECT_EQ(LocalizationManager::instance.get(), &manager());
}

// SetLang stores the choice and changes lookups at once, but a label changes only when its own
// LocaleString is refreshed; Quit is not refreshed and stays English.
TEST_F(Localization, SetLangKeepsShownLabelsUntilRefreshed) {
    start("en_US.UTF-8");
    manager().SetLang("RU");
    EXPECT_EQ(rt->prefs().getString("SLanguageL"), "RU");
    EXPECT_EQ(manager().GetWord("play"), "Играть");
    EXPECT_EQ(label("PlayText"), "Play");
    rt->scene().findObject("Play")->get<game::LocaleString>()->RefreshString();
    EXPECT_EQ(label("PlayText"), "Играть");
    EXPECT_EQ(label("Quit"), "Quit");
}

TEST_F(Localization, TheDumpShowsEveryField) {
    start("ru_RU");
    const engine::TypeInfo& info = engine::Registry::global().of<LocalizationManager>();
    for (const char* f : {"instance", "tags", "languageFile", "lang", "languages", "xmlDoc", "reader"})
        EXPECT_NE(info.field(f), nullptr) << f;
    // The dump must follow the nested map, language first and then key, and show the parsed
    // document by its root element.
    engine::Json dump = engine::dumpComponents(rt->scene(), {"LocalizationManager"});
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["fields"]["languages"]["RU"]["quit"], "Выход");
    EXPECT_EQ(dump[0]["fields"]["xmlDoc"]["root"], "Data");
    EXPECT_FALSE(dump[0]["fields"]["instance"].is_null());
}

// Bad files: one line naming the file, the line and the key; labels keep their texts; the run goes on.
TEST_F(Localization, BadFilesAreNamedAndLabelsKeepTheirTexts) {
    struct Case {
        const char* name;
        std::optional<std::string> xml;
        std::string logged;
        std::string play;
    };
    std::vector<Case> cases = {
        {"missing file", std::nullopt, "lang/words.xml: cannot read the language file", "play?"},
        {"malformed", "<Data>\n  <EN Key=\"play\" Word=\"Play\">\n</Data>\n", "lang/words.xml:3: malformed XML",
         "play?"},
        {"wrong root", "<Words>\n<EN Key=\"play\" Word=\"Play\"/></Words>", "lang/words.xml:1: the root element",
         "play?"},
        {"no Word", "<Data>\n<EN Key=\"quit\" Word=\"Quit\"/>\n<EN Key=\"play\"/>\n</Data>",
         "lang/words.xml:3: <EN> lacks its Word attribute", "play?"},
        {"key absent", "<Data><EN Key=\"quit\" Word=\"Quit\"/></Data>",
         "lang/words.xml: no EN word for key \"play\" (label S/Play)", "play?"},
        {"repeated key", "<Data>\n<EN Key=\"play\" Word=\"Play\"/>\n<EN Key=\"play\" Word=\"Again\"/>\n</Data>",
         "lang/words.xml:3: key \"play\" repeats in EN", "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture must exist before start(), because the file is loaded and its faults logged
        // in there.
        engine::LogCapture log;
        start("en_US", c.xml);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(label("PlayText"), c.play);
        rt->frame(1.0f / 60);
    }
}

TEST_F(Localization, AWordMissingInOneLanguageIsNamedAtLoad) {
    engine::LogCapture log;
    start("ru_RU", "<Data>\n<RU Key=\"play\" Word=\"Играть\"/>\n<EN Key=\"play\" Word=\"Play\"/>\n"
                   "<EN Key=\"quit\" Word=\"Quit\"/>\n</Data>");
    EXPECT_TRUE(log.contains("lang/words.xml:4: key \"quit\" has a EN word but no RU word")) << log.text();
    EXPECT_EQ(label("Quit"), "quit?");
    EXPECT_EQ(label("PlayText"), "Играть");
}

TEST(DeviceLanguage, LocaleVariablesAreReadInOrder) {
    struct Case {
        const char *all, *messages, *lang, *expected;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG. The second case shows that an empty
    // LC_ALL is passed over like an unset one.
    for (Case c : {Case{"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "ru_RU.UTF-8"},
                   Case{"", "ru_RU.UTF-8", "en_US.UTF-8", "ru_RU.UTF-8"},
                   Case{nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"}, Case{nullptr, nullptr, nullptr, ""}}) {
        LocaleEnv env(c.all, c.messages, c.lang);
        EXPECT_EQ(engine::systemLocale(), c.expected);
        engine::Runtime rt;
        EXPECT_EQ(rt.deviceLanguage(), c.expected) << "an unset configured language reads the desktop's";
    }
    // A configured language wins over the locale: EN is returned although LC_ALL names Russian.
    LocaleEnv env("ru_RU.UTF-8", nullptr, nullptr);
    engine::RuntimeConfig english;
    english.deviceLanguage = "EN";
    EXPECT_EQ(engine::Runtime(english).deviceLanguage(), "EN");
}

// Runs the built game through the shell for three frames and returns what it prints. The env text
// goes in front of the command, and stderr is dropped so that log lines do not mix with the JSON.
std::string runGame(const std::string& env, const std::string& args) {
    std::string cmd = env + " " + RAGRIDE_BINARY + " --headless --save-dir /tmp/ragride-lang-test-" +
                      std::to_string(::getpid()) + " --frames 3 --dump Text " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// Returns the text of the first entry with that path. Output that is not JSON makes parse throw,
// which fails the test.
std::string textAt(const std::string& dump, const std::string& path) {
    for (auto& e : nlohmann::json::parse(dump))
        if (e["path"] == path) return e["fields"]["text"];
    return "<none>";
}

// The option is tried against the locale in both directions; with all three variables unset the
// game shows English.
TEST(LanguageOption, OverridesTheDesktopLocale) {
    const std::string heading = "Menu/Canvas/Heading";
    EXPECT_EQ(textAt(runGame("env LC_ALL=ru_RU.UTF-8", "--scene 1"), heading), "ВЫБЕРИ УРОВЕНЬ");
    EXPECT_EQ(textAt(runGame("env LC_ALL=ru_RU.UTF-8", "--scene 1 --lang EN"), heading), "CHOOSE A LEVEL");
    EXPECT_EQ(textAt(runGame("env LC_ALL=C", "--scene 1 --lang RU"), heading), "ВЫБЕРИ УРОВЕНЬ");
    EXPECT_EQ(textAt(runGame("env -u LC_ALL -u LC_MESSAGES -u LANG", "--scene 2"), "Match/Canvas/PreRun/Title"),
              "CHOOSE YOUR RIDE");
}

// Every key the shipped scenes ask for is in both languages of the shipped file.
TEST(ShippedLanguageFile, HasEveryKeyOfTheScenesInBothLanguages) {
    gametest::registerTypes();
    std::set<std::string> keys;
    // The key is found only where "Key" follows "type" directly, so the scene files must keep that
    // order.
    std::regex key(R"re("type":\s*"LocaleString",\s*"Key":\s*"([^"]+)")re");
    for (const char* scene : {"menu.json", "match.json", "startup.json"}) {
        std::ifstream in(std::string(RAGRIDE_DEFAULT_CONTENT) + "/scenes/" + scene);
        // The file is read whole because a match may run over a line break.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) keys.insert((*it)[1]);
    }
    // A pattern that no longer fits the scenes would leave the set almost empty and the loop below
    // with nothing to check.
    ASSERT_GT(keys.size(), 20u);
    // Opened before the scene loads, so that a complaint about the language file is caught.
    engine::LogCapture log;
    engine::Runtime rt;
    ASSERT_TRUE(rt.loadSceneNow(1));
    LocalizationManager& m = *LocalizationManager::instance;
    EXPECT_EQ(log.count("lang/lang.xml"), 0) << log.text();
    for (const std::string& k : keys) {
        EXPECT_TRUE(m.GetWord("RU", k)) << k;
        EXPECT_TRUE(m.GetWord("EN", k)) << k;
    }
}

} // namespace
