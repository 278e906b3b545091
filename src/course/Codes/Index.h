// The shell: root clip of the start module. At its first attach it goes
// full screen, fixes the volume's folders in the shared service, shows the
// cover for a second and then the start animation, and wires the lesson
// browser: 14 lesson buttons on each of 2 pages, the page buttons and the
// exit button. A lesson button loads that lesson's menu module into
// `lesContainer`, where the menu starts itself; the menu's requests close
// it again and show or hide the logo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Vemora/Common.h"
#include "module/Loader.h"
#include "stage/Clip.h"

namespace tally::Codes {

class Index : public stage::Clip {
public:
    explicit Index(std::shared_ptr<const stage::Timeline> timeline);
    std::string className() const override { return "Codes.Index"; }

    static constexpr int crtVolume = 6;
    static constexpr int lessonsPerPage = 14;
    static constexpr int pageCount = 2;
    static constexpr double coverMs = 1000;

    std::string lesDir;  // "Volume6/lession"
    std::vector<stage::NodePtr> btnLes;
    std::vector<stage::NodePtr> btnPages;
    std::shared_ptr<module::Loader> ldMenu;
    stage::NodePtr lesContainer_;
    int crtPage = 0;
    Vemora::Common& common;

    // Loads lesson `index`'s (1 to 28) menu module into `lesContainer`.
    void LoadMenu(unsigned index);
    void UnloadMenu();
    void SetLogo(bool visible);

    // The menu module of lesson `index`: "Volume6/lession5/caidan.tmod".
    std::string menuPath(unsigned index) const;
    // The page picture's frame for a page: page × volume × 10 + volume.
    static int pageFrame(int page) { return page * crtVolume * 10 + crtVolume; }

private:
    void init();
    void ConfigPath();
    void ConfigMenu();
    void InitUI();
    void InitEvent();
    void PlayAnime();
    void onLessonButton(const std::string& name);
    void onPageButton(const std::string& name);
    stage::Clip* clipNamed(const std::string& name) const;
};

// Root clip of a lesson menu module: at its first attach it starts the
// menu's controller (`Vemora::MenuBase`) on its child `container`.
class caidan : public stage::Clip {
public:
    explicit caidan(std::shared_ptr<const stage::Timeline> timeline);
    std::string className() const override { return "Codes.caidan"; }
};

}  // namespace tally::Codes
