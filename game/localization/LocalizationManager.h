#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/runtime/Engine.h"

namespace game {

class LocalizationManager;

// The program-wide `instance`: dumped as a reference, never set from content (the manager sets it
// when it is created).
struct SharedManager {};

// The parsed language file; shared by copies of the manager, since the tables never change.
struct XmlDocument {
    std::shared_ptr<pugi::xml_document> doc = std::make_shared<pugi::xml_document>();
};

// What reading the language file gave: its path, its size and the parser's verdict.
struct XmlReader {
    std::string file;
    std::string text;
    pugi::xml_parse_result result;
    bool opened = false;
    // 1-based line of a byte offset into `text`.
    int lineOf(ptrdiff_t offset) const;
};

// Every element below `root` named `code` (every element when `code` is empty), in document order.
std::vector<pugi::xml_node> entriesBelow(const pugi::xml_node& root, const std::string& code);

using WordTable = std::map<std::string, std::string>;

// Parses the language file when created and answers lookups in the chosen language.
class LocalizationManager : public engine::Component {
  public:
    // The manager created last; every LocaleString asks this one.
    static inline thread_local engine::Ref<LocalizationManager> instance; // handles are per thread

    std::vector<std::string> tags{"RU", "EN"};
    std::string languageFile = "lang/lang.xml"; // relative to the content folder
    std::string lang;
    std::map<std::string, WordTable> languages;
    XmlDocument xmlDoc;
    XmlReader reader;

    static void fields(engine::FieldList<LocalizationManager>& f);
    void onCreate() override;

    void SetLang(std::string lan);
    std::string GetLang() const { return lang; }
    std::optional<std::string> GetWord(const std::string& key) const;
    std::optional<std::string> GetWord(const std::string& lan, const std::string& key) const;

  private:
    void readFile();
    void loadTables();
    void reportUntranslated() const;
    std::string at(const pugi::xml_node& n) const;
};

} // namespace game

namespace engine {

template <> struct FieldTraits<game::SharedManager> {
    static void load(const Json&, game::SharedManager&, LoadContext& c) {
        c.fail("the manager sets instance itself when it is created");
    }
    static Json save(const game::SharedManager&) { return saveRef(game::LocalizationManager::instance.handle()); }
    static void remap(game::SharedManager&, const CopyContext&) {}
};

template <> struct FieldTraits<game::XmlDocument> {
    static void load(const Json&, game::XmlDocument&, LoadContext& c) {
        c.fail("the document is parsed from languageFile, not set in content");
    }
    static Json save(const game::XmlDocument& v);
    static void remap(game::XmlDocument&, const CopyContext&) {}
};

template <> struct FieldTraits<game::XmlReader> {
    static void load(const Json&, game::XmlReader&, LoadContext& c) {
        c.fail("the reader is made from languageFile, not set in content");
    }
    static Json save(const game::XmlReader& v);
    static void remap(game::XmlReader&, const CopyContext&) {}
};

template <class T> struct FieldTraits<std::map<std::string, T>> {
    static void load(const Json& j, std::map<std::string, T>& v, LoadContext& c) {
        if (!j.is_object()) c.fail("expected an object, got " + jsonKind(j));
        v.clear();
        std::string field = c.field;
        for (auto& [k, e] : j.items()) {
            c.field = field + "." + k;
            FieldTraits<T>::load(e, v[k], c);
        }
        c.field = field;
    }
    static Json save(const std::map<std::string, T>& v) {
        Json out = Json::object();
        for (auto& [k, e] : v) out[k] = FieldTraits<T>::save(e);
        return out;
    }
    static void remap(std::map<std::string, T>&, const CopyContext&) {}
};

} // namespace engine
