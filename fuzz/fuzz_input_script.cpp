// Input scripts as `--input FILE` reads them, then applied frame by frame at the frames they name.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        engine::InputScript script = engine::InputScript::parse(fuzz::text(data, size), "fuzz.input");
        engine::Input input;
        for (const auto& e : script.events()) {
            script.apply(e.frame, input);
            input.beginFrame(1.0f / 60);
            (void)script.quitRequested(e.frame);
        }
    } catch (const engine::LoadError&) {
    }
    return 0;
}
