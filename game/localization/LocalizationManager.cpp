/*
 * Loads the language file at creation into one key-to-word table per language code and answers
 * lookups from those tables. onCreate picks the language, then runs readFile, loadTables and
 * reportUntranslated; the order matters, since each works on what the earlier steps left in xmlDoc
 * and languages. File trouble is logged, not thrown: the tables stay empty and lookups return
 * nullopt. The reader keeps the raw text so that byte offsets can become line numbers in the log.
 */
#include "game/localization/LocalizationManager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/SystemLanguage.h"

namespace game {

std::vector<pugi::xml_node> entriesBelow(const pugi::xml_node& root, const std::string& code) {
    std::vector<pugi::xml_node> out;
    // A lambda cannot name itself, so it receives itself as an argument to recurse.
    auto walk = [&](auto& self, const pugi::xml_node& n) -> void {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            // The element is added before its children are walked, which gives document order.
            // Matches at any depth count, also inside another match.
            if (code.empty() || code == c.name()) out.push_back(c);
            self(self, c);
        }
    };
    if (root) walk(walk, root);
    return out;
}

} // namespace game

namespace engine {

Json FieldTraits<game::XmlDocument>::save(const game::XmlDocument& v) {
    pugi::xml_node root = v.doc->document_element();
    return Json{{"root", root ? root.name() : ""}, {"entries", game::entriesBelow(root, "").size()}};
}

Json FieldTraits<game::XmlReader>::save(const game::XmlReader& v) {
    return Json{{"file", v.file}, {"bytes", v.text.size()}, {"opened", v.opened},
                {"status", v.opened ? v.result.description() : "not read"}};
}

} // namespace engine

namespace game {

int XmlReader::lineOf(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto end = text.begin() + std::min<ptrdiff_t>(offset, ptrdiff_t(text.size()));
    // Counts the line breaks before the offset: in "a\nb\nc" offset 4 has two before it, so the
    // result is 3.
    return 1 + int(std::count(text.begin(), end, '\n'));
}

void LocalizationManager::fields(engine::FieldList<LocalizationManager>& f) {
    f.prop<SharedManager>(
         "instance", [](const LocalizationManager&) { return SharedManager{}; },
         [](LocalizationManager&, const SharedManager&) {})
        .add("tags", &LocalizationManager::tags)
        .add("languageFile", &LocalizationManager::languageFile)
        .add("lang", &LocalizationManager::lang)
        .add("languages", &LocalizationManager::languages)
        .add("xmlDoc", &LocalizationManager::xmlDoc)
        .add("reader", &LocalizationManager::reader)
        // The lookups answer callers in code; only the language change is bound in scenes.
        .method("SetLang", &LocalizationManager::SetLang);
}

void LocalizationManager::onCreate() {
    instance = this;
    // Decided anew at every start, as the device says; `--lang` reaches here as the device language.
    SetLang(engine::isRussianLocale(runtime().deviceLanguage()) ? "RU" : "EN");
    // languages is also a content field. Words left in it would win over those of the file,
    // because loadTables never replaces an existing key.
    languages.clear();
    readFile();
    loadTables();
    reportUntranslated();
}

void LocalizationManager::SetLang(std::string lan) {
    // Stores the choice and reads it back, so lang is what the preferences hold. The code is not
    // checked against tags; one without a table makes GetWord return nullopt. Labels already
    // written change only when their RefreshString runs.
    runtime().prefs().setString("SLanguageL", lan);
    lang = runtime().prefs().getString("SLanguageL");
}

std::optional<std::string> LocalizationManager::GetWord(const std::string& key) const { return GetWord(lang, key); }

std::optional<std::string> LocalizationManager::GetWord(const std::string& lan, const std::string& key) const {
    auto table = languages.find(lan);
    // An unknown language and an unknown key look the same to the caller. find is used because
    // operator[] would add an empty table.
    if (table == languages.end()) return std::nullopt;
    auto word = table->second.find(key);
    if (word == table->second.end()) return std::nullopt;
    return word->second;
}

std::string LocalizationManager::at(const pugi::xml_node& n) const {
    return languageFile + ":" + std::to_string(reader.lineOf(n.offset_debug()));
}

void LocalizationManager::readFile() {
    // Starts from new objects: copies of the manager share the old document through its pointer,
    // and parsing into it would change theirs too.
    reader = XmlReader{};
    xmlDoc = XmlDocument{};
    reader.file = runtime().contentPath(languageFile);
    // Binary mode keeps the bytes as they are on disk, without line-end conversion.
    std::ifstream in(reader.file, std::ios::binary);
    if (!in) {
        engine::logError(languageFile, ": cannot read the language file; labels keep their scene texts");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    reader.text = text.str();
    reader.opened = true;
    reader.result = xmlDoc.doc->load_buffer(reader.text.data(), reader.text.size());
    if (!reader.result) {
        engine::logError(languageFile, ":", reader.lineOf(reader.result.offset), ": malformed XML (",
                         reader.result.description(), "); labels keep their scene texts");
        // pugixml keeps the part of the tree it parsed before an error. Dropping it keeps half a
        // file from reaching the tables.
        xmlDoc = XmlDocument{};
        return;
    }
    pugi::xml_node root = xmlDoc.doc->document_element();
    // The document is kept after this error; loadTables and reportUntranslated test the root's
    // name again and take nothing from it.
    if (std::string(root.name()) != "Data") {
        engine::logError(at(root), ": the root element is <", root.name(), ">, not <Data>; no texts loaded");
    }
}

void LocalizationManager::loadTables() {
    pugi::xml_node root = xmlDoc.doc->document_element();
    bool data = std::string(root.name()) == "Data";
    for (const std::string& code : tags) {
        // Creates the table even when there is no data, so each code in tags has one and the at()
        // call in reportUntranslated finds it.
        WordTable& table = languages[code];
        if (!data) continue;
        for (const pugi::xml_node& e : entriesBelow(root, code)) {
            pugi::xml_attribute key = e.attribute("Key"), word = e.attribute("Word");
            // Only a missing attribute is refused; an empty Word is stored as an empty text.
            if (!key || !word) {
                engine::logError(at(e), ": <", code, "> lacks its ", key ? "Word" : "Key", " attribute; skipped");
                continue;
            }
            // The first entry of a key wins, so a stray copy further down cannot change a shown text.
            if (!table.emplace(key.value(), word.value()).second)
                engine::logError(at(e), ": key \"", key.value(), "\" repeats in ", code, "; the first one stays");
        }
    }
}

void LocalizationManager::reportUntranslated() const {
    pugi::xml_node root = xmlDoc.doc->document_element();
    if (std::string(root.name()) != "Data") return;
    for (const std::string& code : tags) {
        // Checks both directions: with RU and EN, first the RU keys that EN lacks, then the EN
        // keys that RU lacks.
        for (const std::string& other : tags) {
            if (other == code) continue;
            for (const pugi::xml_node& e : entriesBelow(root, code)) {
                const char* key = e.attribute("Key").value();
                // A missing Key attribute reads as an empty string, so entries without a key are
                // passed over here.
                if (*key && !languages.at(other).count(key))
                    engine::logWarn(at(e), ": key \"", key, "\" has a ", code, " word but no ", other,
                                    " word");
            }
        }
    }
}

} // namespace game
