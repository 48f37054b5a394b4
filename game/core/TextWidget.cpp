#include "game/core/TextWidget.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace game {

void setWidgetText(const TextRef& widget, const std::string& text) {
    engine::Component* c = widget.get();
    if (!c) return;
    const engine::FieldBase* field = c->type().field("text");
    if (!field) {
        engine::logError(c->object().path(), " ", c->typeName(), ": not a text widget (no field \"text\")");
        return;
    }
    engine::LoadContext ctx;
    ctx.file = "(runtime)";
    ctx.objectPath = c->object().path();
    ctx.field = "text";
    field->load(*c, engine::Json(text), ctx);
}

} // namespace game
