#pragma once
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// A promoted app's button: when it starts it fetches an icon (`url`) and then an app id (`url2`),
// and only once both are good does it show the icon and take clicks, which open the app's store
// page. Until then, and for good after any failure (the log says which and why), it stays hidden
// and disabled. Empty addresses are taken from content/links.json, as are the limits.
class UrlButton : public engine::Component {
  public:
    engine::Ref<engine::Image> _img;
    engine::Ref<engine::Button> _btn;
    std::string s1;
    std::string url;
    std::string url2;

    static void fields(engine::FieldList<UrlButton>& f);
    void onStart() override;
    void OpenUrl();

  private:
    engine::Routine Fetch();
    void GiveUp(const std::string& why);
};

} // namespace game
