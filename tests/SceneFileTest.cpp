/*
 * Checks that scene files load, dump and copy correctly, and that bad ones are refused with an
 * exact message. The error table runs each faulty text through the loader and compares the whole
 * message, which names the file, the object's path and the field. The other tests load valid text,
 * dump the components to JSON and compare that, in places loading the dump again. Tests that use
 * the Probe and Gauge components must register them before loading.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace engine;

namespace {

// One row of the error table: the scene text and the full message it must cause. The message may
// hold %CONTENT% where the content folder belongs, since that path depends on the machine.
struct BadFile {
    const char* json;
    const char* error;
};

class SceneFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneFileErrors, NameFileObjectPathAndField) {
    coretest::registerProbes();
    Runtime rt;
    // Counted before the load, so that the comparison at the end finds any object left over from a
    // file that failed part way.
    size_t before = rt.scene().objects().size();
    try {
        SceneFile::loadText(rt.scene(), GetParam().json, "level.json");
        FAIL() << "expected a load error";
    } catch (const LoadError& e) {
        std::string expected = GetParam().error;
        // Only the first placeholder is replaced; 9 is its length in characters.
        if (auto at = expected.find("%CONTENT%"); at != std::string::npos)
            expected.replace(at, 9, rt.config().contentDir);
        EXPECT_EQ(std::string(e.what()), expected);
    }
    // A frame is run before counting, which also shows that the runtime goes on after a failed
    // load.
    rt.frame(0.016f);
    EXPECT_EQ(rt.scene().objects().size(), before) << "nothing loads half a scene";
}

// The large numbers are picked for what a careless conversion would make of them: 4294967297 is
// 2^32 + 1 and would wrap to the valid layer 1, and 18446744073709551615 would wrap to -1. 1e39
// fits a double but not a float, so the loader refuses it and names the field, while 1e400 does
// not fit a double either and is refused by the JSON parser, with no object path. A value given
// under an alias is reported under that alias, but the list of usable keys shows the main names.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadFile{R"({"name": "R", "children": [{"name": "Car", "components": [{"type": "Rocket"}]}]})",
                "level.json: R/Car: components[0]: unknown component type \"Rocket\""},
        BadFile{R"({"name": "R", "components": [{"type": "Probe", "lable": "x"}]})",
                "level.json: R: Probe.lable: unknown field \"lable\" of Probe"},
        BadFile{R"({"name": "R", "components": [{"type": "Probe", "label": 3}]})",
                "level.json: R: Probe.label: expected a string, got an integer"},
        BadFile{
            R"({"name": "R", "children": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "B"}}]}]})",
            "level.json: R/A: Probe.target: unresolved reference \"B\": no such object in this file"},
        BadFile{
            R"({"name": "R", "children": [{"name": "A", "components": [{"type": "Probe", "peer": {"ref": ""}}]}]})",
            "level.json: R/A: Probe.peer: unresolved reference \"\": no component of the field's type there"},
        BadFile{R"({"name": "R", "components": [{"type": "Probe", "list": [{"ref": ""}, 5]}]})",
                "level.json: R: Probe.list[1]: expected a reference {\"ref\": path}, got an integer"},
        BadFile{R"({"name": "R", "layer": 40})", "level.json: R: layer: layer must be 0 to 31, got 40"},
        BadFile{R"({"name": "R", "colour": "#ff0000"})", "level.json: R: colour: unknown key \"colour\""},
        BadFile{R"({"name": "R", "children": [{"template": "nowhere/none"}]})",
                "level.json: R/none: template: template \"nowhere/none\": "
                "%CONTENT%/templates/nowhere/none.json: cannot read the file"},
        BadFile{R"({"name": "R", // comments are fine
                    "position": [1, 2, 3, 4]})",
                "level.json: R: position: expected [x, y] or [x, y, z], got a list"},
        BadFile{R"({"name": "R" "x": 1})",
                "level.json: invalid JSON: parse error at line 1, column 16: syntax error while parsing "
                "object - unexpected string literal; expected "
                "'}'"},
        // Numbers: no wraps, no infinities, declared bounds hold.
        BadFile{R"({"name": "R", "layer": 4294967297})",
                "level.json: R: layer: integer 4294967297 is out of range (-2147483648 to 2147483647)"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "count": 18446744073709551615}]})",
                "level.json: R: Gauge.count: integer 18446744073709551615 is out of range (-2147483648 to "
                "2147483647)"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "small": -1}]})",
                "level.json: R: Gauge.small: integer -1 is out of range (0 to 255)"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "count": 1.5}]})",
                "level.json: R: Gauge.count: expected an integer, got a number"},
        BadFile{R"({"name": "R", "position": [1e39, 0]})",
                "level.json: R: position: number 1e+39 is beyond the float range"},
        BadFile{R"({"name": "R", "scale": -1e300})", "level.json: R: scale: number -1e+300 is beyond the float range"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "size": 0}]})",
                "level.json: R: Gauge.size: must be between 0.01 and 100, got 0"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "offset": [0, 5000]}]})",
                "level.json: R: Gauge.offset: must be between -1000 and 1000, got 5000"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "marks": [1, -2]}]})",
                "level.json: R: Gauge.marks: must be at least 0, got -2"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "tint": ["red", 0, 0]}]})",
                "level.json: R: Gauge.tint: expected numbers in [r, g, b] or [r, g, b, a], got a string"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "spring": {"k": 500}}]})",
                "level.json: R: Gauge.spring.k: must be between 0 and 100, got 500"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "spring": {"turns": 1}}]})",
                "level.json: R: Gauge.spring: unknown key \"turns\"; use stiffness, coils"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "spring": 3}]})",
                "level.json: R: Gauge.spring: expected an object with stiffness, coils, got an integer"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "ease": {"keys": [[0, 1], [1, 2, 3]]}}]})",
                "level.json: R: Gauge.ease.keys[1]: expected [time, value] or [time, value, inTangent, outTangent], "
                "got a list"},
        BadFile{R"({"name": "R", "components": [{"type": "Gauge", "ease": {"keys": [[0, 1e39]]}}]})",
                "level.json: R: Gauge.ease.keys[0].value: number 1e+39 is beyond the float range"},
        BadFile{R"({"name": "R", "rotation": 1e400})",
                "level.json: invalid JSON: number overflow parsing '1e400'"}));

// One declaration gives a value type its loading (with aliases), its dump and its copy.
TEST(SceneFile, ValueTypesLoadDumpAndCopyFromTheirFieldList) {
    coretest::registerProbes();
    Runtime rt;
    Object& root = SceneFile::loadText(
        rt.scene(), R"({"name": "R", "components": [{"type": "Gauge", "spring": {"k": 7.5, "coils": 4}}]})", "v.json");
    Json dump = dumpComponents(rt.scene(), {"Gauge"});
    ASSERT_EQ(dump.size(), 1u);
    // The file wrote the stiffness under its alias "k"; the dump uses the main name, so files with
    // either spelling dump alike.
    EXPECT_EQ(dump[0]["fields"]["spring"], Json({{"stiffness", 7.5}, {"coils", 4}}));
    // The copy is read from its fields and not from a dump, so it is checked apart from the
    // dumping code.
    Object& copy = rt.scene().copy(root);
    EXPECT_EQ(copy.get<coretest::Gauge>()->spring.stiffness, 7.5f);
    EXPECT_EQ(copy.get<coretest::Gauge>()->spring.coils, 4);
}

// Curve keys are lists: [t, v] pairs get tangents from their neighbours, [t, v, in, out] keep theirs;
// the dump writes every key in full, and reading the dump back gives the same curve.
TEST(SceneFile, CurveKeysLoadAsListsAndDumpInFull) {
    coretest::registerProbes();
    Runtime rt;
    SceneFile::loadText(rt.scene(), R"({"name": "R", "children": [
        {"name": "Pairs", "components": [{"type": "Gauge", "ease": {"keys": [[0, 0], [1, 2], [2, 2]]}}]},
        {"name": "Full", "components": [{"type": "Gauge", "ease": {"keys": [[1, 2, 5, 6], [0, 0, 3, 4]]}}]}]})",
                        "c.json");
    Json dump = dumpComponents(rt.scene(), {"Gauge"});
    ASSERT_EQ(dump.size(), 2u);
    // The segments rise by 2 and then by 0. An end key takes the slope of its only segment, giving
    // 2 and 0, and the middle key takes the average of both, which is 1.
    EXPECT_EQ(dump[0]["fields"]["ease"], Json::parse(R"({"keys": [[0, 0, 2, 2], [1, 2, 1, 1], [2, 2, 0, 0]]})"));
    EXPECT_EQ(dump[1]["fields"]["ease"], Json::parse(R"({"keys": [[0, 0, 3, 4], [1, 2, 5, 6]]})")) << "sorted by time";
    for (const Json& entry : dump) {
        // A separate runtime, so that the first entry of its dump can only be the object just
        // read.
        Runtime again;
        Json scene = {{"name", "R"}, {"components", {{{"type", "Gauge"}, {"ease", entry["fields"]["ease"]}}}}};
        Object& reread = SceneFile::loadText(again.scene(), scene.dump(), "d.json");
        EXPECT_EQ(dumpComponents(again.scene(), {"Gauge"})[0]["fields"]["ease"], entry["fields"]["ease"]);
        // Compares the curves themselves, so a copy must carry over the tangents as well as the
        // times and values.
        EXPECT_EQ(again.scene().copy(reread).get<coretest::Gauge>()->ease, reread.get<coretest::Gauge>()->ease);
    }
}

// A tree deeper than any level is refused with a message, not a stack overflow.
TEST(SceneFile, DeepNestingIsAnError) {
    Runtime rt;
    std::string text;
    // The text is well formed, with every bracket closed, so the refusal must come from the depth
    // limit and not from a syntax error.
    for (int i = 0; i < 20000; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < 20000; ++i) text += "]}";
    try {
        SceneFile::loadText(rt.scene(), text, "deep.json");
        FAIL() << "expected a load error";
    } catch (const LoadError& e) {
        // Only the start of the path is matched, as the full one repeats "n" for many levels.
        EXPECT_NE(std::string(e.what()).find("deep.json: n/n/n"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("children: objects nest deeper than 128 levels"), std::string::npos)
            << e.what();
    }
}

// The content folder is passed as if it were a file, and the failure must arrive as the same
// LoadError as for bad content.
TEST(SceneFile, AFolderIsNotAScene) {
    Runtime rt;
    EXPECT_THROW(SceneFile::load(rt.scene(), rt.config().contentDir), LoadError);
}

TEST(SceneFile, ValuesOfEveryKindLoadAndDump) {
    coretest::registerProbes();
    Runtime rt;
    Object& root = SceneFile::loadText(rt.scene(), R"({
        "name": "R", "tag": "Concrete", "layer": 11, "position": [1, 2], "rotation": 90, "scale": 2,
        "components": [{"type": "Probe", "label": "r", "peer": {"ref": "", "component": "Probe"}}]})",
                                       "v.json");
    EXPECT_EQ(root.tag(), "Concrete");
    EXPECT_EQ(root.layer(), 11);
    // Compared with a tolerance because the angle may not come back from the transform exactly;
    // the scale is compared exactly, and a single number must set all three axes.
    EXPECT_NEAR(root.transform().rotationZ(), 90, 1e-4);
    EXPECT_EQ(root.transform().localScale(), Vec3(2));
    Json dump = dumpComponents(rt.scene(), {"Probe"});
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["path"], "R");
    // An empty path refers to the object that holds the field, here with the component type
    // spelled out, and the dump must keep that type.
    EXPECT_EQ(dump[0]["fields"]["peer"]["component"], "Probe");
    EXPECT_EQ(dump[0]["fields"]["label"], "r");
}

} // namespace
