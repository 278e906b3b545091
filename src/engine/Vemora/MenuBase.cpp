/*
 * Runs a lesson menu: it wires the clips, starts activity modules and swaps them into the host.
 * Entry clicks and load requests both end in Load, whose callback shows the result later; a return
 * event unloads, silences and hides again. The clips are held weakly and looked up afresh at each
 * use, so a handler that fires after they are gone finds null and does nothing with them.
 */
#include "Vemora/MenuBase.h"

#include "Vemora/CustomEvent.h"
#include "Vemora/Games/TemplateKit.h"
#include "Vemora/MsgEvent.h"
#include "module/ModuleData.h"
#include "stage/Services.h"

namespace tally::Vemora {

MenuBase::MenuBase() : Base(nullptr) {}

// Null when the container has gone or has no parent. The raw pointer owns nothing, so use it at
// once and don't store it.
stage::Node* MenuBase::root() const {
    auto box = container_.lock();
    return box ? box->parent() : nullptr;
}

stage::Node* MenuBase::host() const {
    auto box = container_.lock();
    return box ? Games::finder::lookUp(box.get(), "host").get() : nullptr;
}

void MenuBase::InitGame(const stage::NodePtr& container) {
    // A null container leaves the menu unwired. Otherwise container_ must be set before the calls
    // below, since root() and host() both start from it.
    if (!container) return;
    container_ = container;
    crtLes = Common::lbCaidan;
    // The activities load into the host: a menu without one is told at once.
    if (!host()) stage::debuglog::write("menu: no child host in container");
    InitUI();
    InitEvents();
    PlayIntro(true);
}

void MenuBase::InitUI() {
    stage::Node* menu = root();
    // shared_from_this needs an object already owned by a shared_ptr, so this can't move into the
    // constructor. The listeners capture this strong pointer, which keeps the controller alive.
    auto me = std::static_pointer_cast<MenuBase>(shared_from_this());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Entry names count from 1 and indices from 0: i = 0 looks up "a1". A missing entry leaves
        // an empty slot and the others are still wired.
        stage::NodePtr entry = menu ? Games::finder::lookUp(menu, "a" + std::to_string(i + 1)) : nullptr;
        btns_[i] = entry;
        if (!entry) continue;
        entry->fields().set("path", std::string(paths[i]));
        entry->fields().set("index", static_cast<int>(i));
        entry->setHandCursor(true);
        entry->listen(stage::events::kClick, [me](stage::Event& e) { me->onEntry(*e.currentNode()); });
    }
    if (auto box = container_.lock()) box->setVisible(false);
}

void MenuBase::InitEvents() {
    stage::Node* menu = root();
    if (menu == nullptr) return;
    auto me = std::static_pointer_cast<MenuBase>(shared_from_this());
    menu->listen(CustomEvent::ReturnToIndexEvent, [me](stage::Event&) { me->onReturnToIndex(); });
    menu->listen(CustomEvent::LoadSwf, [me](stage::Event& e) {
        // An event of this type that is no MsgEvent carries no url and is ignored.
        if (auto* msg = dynamic_cast<MsgEvent*>(&e)) me->onLoadRequest(msg->param().url);
    });
    if (auto back = Games::finder::lookUp(menu, "btnBack")) {
        back->setHandCursor(true);
        back->listen(stage::events::kClick, [me](stage::Event&) {
            // The root is looked up at the click, not captured, so no raw pointer outlives the
            // menu.
            if (stage::Node* r = me->root()) {
                stage::Event home(CustomEvent::ReturnToHome, true);
                r->dispatch(home);
            }
        });
    }
    if (auto objectives = Games::finder::lookUp(menu, "mubiao")) {
        objectives->setHandCursor(true);
        objectives->listen(stage::events::kClick, [me](stage::Event&) { me->common.PlayMuBiao(true); });
    }
}

// Reads the "path" and "index" fields that InitUI stored on the clip. Indices 0 and 1 show the
// logo, 2 and 3 hide it.
void MenuBase::onEntry(stage::Node& entry) {
    const std::string url = common.mainDir + entry.fields().get<std::string>("path");
    stage::debuglog::write(url);
    Load(url);
    const int index = entry.fields().get<int>("index");
    ShowLogo(index == 0 || index == 1);
}

void MenuBase::onReturnToIndex() {
    common.UnloadSwf();
    stopAllSounds();
    PlayDJ();
    if (auto box = container_.lock()) box->setVisible(false);
    ShowLogo(true);
}

void MenuBase::onLoadRequest(const std::string& url) {
    stopAllSounds();
    Load(common.mainDir + url);
    ShowLogo(false);
    // The first exploration keeps the logo, as when it is entered from the menu.
    if (url.find("tanmi1") != std::string::npos) ShowLogo(true);
}

void MenuBase::Load(const std::string& url) {
    std::weak_ptr<MenuBase> weakSelf = std::static_pointer_cast<MenuBase>(shared_from_this());
    // The callback must know its own loader, but LoadSwf returns that only after the callback is
    // built; the slot is filled afterwards. The comparison in the callback counts on the slot and
    // latest_ being set before it runs.
    auto slot = std::make_shared<std::weak_ptr<module::Loader>>();
    auto loader =
        common.LoadSwf(url + module::kModuleSuffix, host(), [weakSelf, slot](const stage::ClipPtr& activity) {
            auto me = weakSelf.lock();
            auto container = me ? me->container_.lock() : nullptr;
            if (!container) return;
            auto mine = slot->lock();
            // Press a2, then a3: latest_ is a3's loader, so a2's callback finds a different one,
            // removes and unloads it and leaves the host untouched.
            if (mine != me->latest_.lock()) {
                // A later press asked for another activity: this one never shows.
                if (mine) {
                    if (mine->parent()) mine->parent()->removeChild(mine.get());
                    mine->unload();
                }
                return;
            }
            container->setVisible(true);
            stage::Node* area = me->host();
            if (area == nullptr) return;
            me->common.ClearMcChildren(area);
            area->addChild(activity);
        });
    *slot = loader;
    latest_ = loader;
}

void MenuBase::ShowLogo(bool show) {
    if (stage::Node* r = root()) {
        stage::Event e(show ? CustomEvent::ShowLogo : CustomEvent::HideLogo, true);
        r->dispatch(e);
    }
}

void MenuBase::stopAllSounds() {
    stage::Stage* st = common.stage();
    if (st != nullptr && st->soundSystem() != nullptr) st->soundSystem()->stopAll();
}

}  // namespace tally::Vemora
