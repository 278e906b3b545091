/*
 * Sets up the lesson browser at the first attach and then reacts to its buttons. A page button
 * changes crtPage, from which a click on a lesson button works out the lesson number whose menu
 * LoadMenu brings into the container. Events heard on the shell close that menu or switch the
 * logo. The folders and the sound go through the shared Common service, so what is written to it
 * here is seen by its other users.
 */
#include "Codes/Index.h"

#include <optional>

#include "Vemora/AttachOnce.h"
#include "Vemora/CustomEvent.h"
#include "Vemora/Games/TemplateKit.h"
#include "Vemora/MenuBase.h"
#include "stage/Leaves.h"
#include "stage/Stage.h"

namespace tally::Codes {

Index::Index(std::shared_ptr<const stage::Timeline> timeline)
    : stage::Clip(std::move(timeline)), common(Vemora::Common::getInstance()) {
    Vemora::whenFirstOnStage(*this, [this] { init(); });
}

// Gives a pointer that owns nothing, and null both when the child is missing and when it is not a
// clip, so callers test it before use.
stage::Clip* Index::clipNamed(const std::string& name) const {
    return dynamic_cast<stage::Clip*>(Vemora::Games::finder::lookUp(this, name).get());
}

void Index::init() {
    if (stage::Stage* st = stage()) st->requestFullScreen(true);
    // The folders come first because menuPath() and the page handler build on lesDir, which is
    // empty until then.
    ConfigPath();
    ConfigMenu();
    InitUI();
    InitEvent();
    PlayAnime();
    SetLogo(false);
}

void Index::ConfigPath() {
    lesDir = "Volume" + std::to_string(crtVolume) + "/lession";
    std::string volume = lesDir;
    // Cuts "lession" off the end, so "Volume6/lession" becomes "Volume6/".
    volume.erase(volume.find("lession"), std::string("lession").size());
    common.contentDir = volume;
}

void Index::ConfigMenu() {
    if (stage::Clip* anime = clipNamed("mcAnime")) {
        for (int page = 0; page < pageCount; ++page) {
            const std::string path = "mc" + std::to_string(page) + "/mc/txt";
            auto* txt = dynamic_cast<stage::TextField*>(Vemora::Games::finder::walk(anime, path).get());
            // With volume 6 the text under mc0 becomes "6-1" and the one under mc1 "6-2".
            if (txt) txt->setText(std::to_string(crtVolume) + "-" + std::to_string(page + 1));
        }
    }
    // Frame 6 here is the same as pageFrame(0), the picture of the first page.
    if (stage::Clip* menu = clipNamed("mcMenu")) menu->showFrame(crtVolume);
}

void Index::InitUI() {
    // The buttons' listeners are tied to the shell: a button kept elsewhere
    // never reaches a dead shell.
    btnLes.clear();
    for (int i = 0; i < lessonsPerPage; ++i) {
        stage::NodePtr btn = Vemora::Games::finder::lookUp(this, "btn" + std::to_string(i));
        if (!btn) continue;
        // A missing button leaves no gap in the list, so a position in it need not match the
        // button's number. The click handler therefore goes by the button's name.
        btnLes.push_back(btn);
        btn->listen(
            stage::events::kClick, [this](stage::Event& e) { onLessonButton(e.currentNode()->name()); },
            weak_from_this());
    }
    btnPages.clear();
    for (int p = 0; p < pageCount; ++p) {
        stage::NodePtr btn = Vemora::Games::finder::lookUp(this, "btnPage" + std::to_string(p));
        if (!btn) continue;
        btnPages.push_back(btn);
        btn->listen(
            stage::events::kClick, [this](stage::Event& e) { onPageButton(e.currentNode()->name()); },
            weak_from_this());
    }
    // The menus are loaded into it.
    lesContainer_ = Vemora::Games::finder::lookUp(this, "lesContainer");
    if (auto exit = Vemora::Games::finder::lookUp(this, "btnExit")) {
        // In kiosk mode a child cannot leave the course.
        const stage::AppHost* app = stage() ? stage()->appHost() : nullptr;
        if (app && app->kiosk()) exit->setVisible(false);
        exit->listen(
            stage::events::kClick,
            [this](stage::Event&) {
                if (stage::Stage* st = stage()) st->requestQuit();
            },
            weak_from_this());
    }
}

void Index::InitEvent() {
    using Vemora::CustomEvent;
    listen(CustomEvent::ReturnToHome, [this](stage::Event&) {
        UnloadMenu();
        SetLogo(false);
    });
    listen(CustomEvent::ShowLogo, [this](stage::Event&) { SetLogo(true); });
    listen(CustomEvent::HideLogo, [this](stage::Event&) { SetLogo(false); });
}

void Index::PlayAnime() {
    stage::Clip* anime = clipNamed("mcAnime");
    // The start animation waits on its first frame under the cover and
    // holds its last frame once it has run.
    if (anime) {
        anime->showFrame(1);
        anime->setFrameAction(anime->frameCount(), [anime] { anime->stop(); });
    }
    if (auto cover = Vemora::Games::finder::lookUp(this, "mcIntro")) cover->setVisible(true);
    stage::Stage* st = stage();
    if (st == nullptr) return;
    // The timer's action holds the shell only weakly: it does not keep the shell alive for the
    // delay, and it does nothing if the shell is gone by then.
    std::weak_ptr<stage::Node> weakSelf = weak_from_this();
    st->startTimer(
        coverMs,
        [weakSelf] {
            auto me = std::static_pointer_cast<Index>(weakSelf.lock());
            if (!me) return;
            // The cover and the animation are looked up again after the delay instead of being
            // captured, so one that has gone in the meantime is skipped.
            if (auto cover = Vemora::Games::finder::lookUpOptional(me.get(), "mcIntro"))
                cover->setVisible(false);
            // Frame 1 was already on show under the cover, so the run goes on from frame 2 to the
            // last frame, where the action set above stops it.
            if (stage::Clip* a = me->clipNamed("mcAnime")) a->playFrom(2);
        },
        scope());
}

void Index::onLessonButton(const std::string& name) {
    std::optional<int> i = Vemora::Games::indexBehind(name, "btn");
    if (!i) return;
    // Lesson numbers start at 1 and run on across the pages: btn3 on page 0 is lesson 4, and on
    // page 1 it is 3 + 14 + 1 = 18. The last button, btn13 on page 1, gives 28.
    LoadMenu(static_cast<unsigned>(*i + lessonsPerPage * crtPage + 1));
}

void Index::onPageButton(const std::string& name) {
    std::optional<int> p = Vemora::Games::indexBehind(name, "btnPage");
    if (!p) return;
    crtPage = *p;
    // Page 0 shows frame 6 and page 1 frame 66.
    if (stage::Clip* menu = clipNamed("mcMenu")) menu->showFrame(pageFrame(crtPage));
    // Both pages set the folder of lesson 1, "Volume6/lession1/", whichever page was chosen.
    common.mainDir = lesDir + "1/";
    common.PlayDJ();
}

std::string Index::menuPath(unsigned index) const {
    return lesDir + std::to_string(index) + "/caidan" + module::kModuleSuffix;
}

void Index::LoadMenu(unsigned index) {
    std::weak_ptr<stage::Node> weakSelf = weak_from_this();
    // The logo appears only when the loader reports the menu. The callback holds the shell weakly,
    // as it may run after the shell has gone.
    ldMenu = common.LoadSwf(menuPath(index), lesContainer_.get(), [weakSelf](const stage::ClipPtr&) {
        // The menu (`caidan`) starts itself on its first frame.
        auto me = std::static_pointer_cast<Index>(weakSelf.lock());
        if (me) me->SetLogo(true);
    });
    // Set as soon as LoadSwf returns, without waiting for the callback above.
    common.mainDir = lesDir + std::to_string(index) + "/";
}

// Unloads the menu first and then empties the container. mainDir still names the folder of the
// lesson that was opened when PlayDJ is called.
void Index::UnloadMenu() {
    common.UnloadSwf(ldMenu);
    common.ClearMcChildren(lesContainer_.get());
    common.PlayDJ();
}

// The controller made here is not stored in the clip, so it is gone after the start unless the
// listeners it adds hold on to it.
caidan::caidan(std::shared_ptr<const stage::Timeline> timeline) : stage::Clip(std::move(timeline)) {
    Vemora::whenFirstOnStage(*this, [this] {
        // The controller lives as long as the listeners it puts on the menu.
        std::make_shared<Vemora::MenuBase>()->InitGame(Vemora::Games::finder::lookUp(this, "container"));
    });
}

void Index::SetLogo(bool visible) {
    // Looked up at each call, so no pointer to the logo is kept and a shell without one is left as
    // it is.
    if (auto logo = Vemora::Games::finder::lookUp(this, "mcLogo")) logo->setVisible(visible);
}

}  // namespace tally::Codes
