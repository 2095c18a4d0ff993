#pragma once
// The parent area: an information page for adults, with the back button and, behind the parental
// gate, the editor of the child's own word lists (My words) and the children panel: the children
// as their bus pictures, a tap on one changes its picture, a tap on a name opens the keyboard to
// rename the child (a name the store refuses says why and keeps the old one), "Add a child" adds
// one with the next free default name, and each child's Remove asks twice; and the report panel on a child's
// learning record (ReportPanel), where a hardest word can be pinned to keep it in review, with the
// CSV export into the documents folder.
#include <vector>

#include "screens/MenuViewController.h"
#include "screens/OnScreenKeyboard.h"
#include "screens/ReportPanel.h"

namespace ll {
class GUIText;
class GUITexture;
}  // namespace ll

namespace letterlanes {

class ParentViewController : public MenuViewController {
public:
    LL_COMPONENT(ParentViewController)
    ll::GameObject* backButton = nullptr;
    ll::GameObject* myWordsButton = nullptr;
    ll::GameObject* childrenButton = nullptr;  // opens the children panel through the gate
    ll::GameObject* childrenPanel = nullptr;
    ll::GameObject* childrenRow = nullptr;     // the pictures' parent, centred where the row goes
    ll::GameObject* childHighlight = nullptr;  // the frame on the current child's picture
    ll::GameObject* addChildButton = nullptr;
    ll::GUIText* addChildText = nullptr;
    ll::GameObject* closeChildrenButton = nullptr;
    ll::GameObject* removeTemplate = nullptr;  // copied under each picture; kept hidden itself
    ll::GUIText* nameTemplate = nullptr;       // the look of the names under the pictures
    float childSize = 0.13f;                   // a picture's height in the row's units
    float childDistance = 0.145f;              // from one picture's centre to the next
    // Renaming: the name typed, what is wrong with it, Done and Cancel, and the keys (built at start
    // under renameKeys); the panel's other parts are hidden meanwhile.
    ll::GameObject* renamePanel = nullptr;
    ll::GUIText* renameText = nullptr;
    ll::GUIText* renameMessage = nullptr;
    ll::GameObject* renameDoneButton = nullptr;
    ll::GameObject* renameCancelButton = nullptr;
    ll::GameObject* renameKeys = nullptr;
    std::vector<ll::GameObject*> hiddenWhileRenaming;
    std::vector<ll::GameObject*> letterKey;  // a to z
    ll::GameObject* spaceKey = nullptr;
    ll::GameObject* deleteKey = nullptr;
    ll::GameObject* reportButton = nullptr;  // opens the report panel through the gate
    ll::GameObject* reportPanel = nullptr;
    ll::GameObject* reportContent = nullptr;  // what the report shows is built under it
    ll::GUIText* reportStyle = nullptr;       // the look of the report's texts
    ll::GameObject* exportButton = nullptr;
    ll::GUIText* exportText = nullptr;  // where the export went, or why it did not
    ll::GameObject* nextChildButton = nullptr;
    ll::GameObject* closeReportButton = nullptr;
    ll::GameObject* pinTemplate = nullptr;  // copied into each hardest word's row; kept hidden itself
    // The hardest words' pin toggles, built with the report: a tap pins the word in review or lets it go.
    std::vector<ll::GameObject*> pinButton;
    // A first tap on Remove arms it for this long on the game's clock.
    static constexpr double kRemoveArmedSeconds = 4.0;

    // Built whenever the panel is shown or changes: one per child, in slot order.
    std::vector<ll::GameObject*> childButton;
    std::vector<ll::GameObject*> removeButton;
    std::vector<ll::GameObject*> nameButton;

    void Start() override;
    void ScreenUpdate() override;
    void OnTouchEnded(const UITouch& touch) override;
    // "children": {"panel", "armed" (the slot whose Remove is armed, -1 for none),
    //  "list": [{"name", "picture", "slot", "current"}],
    //  "rename": {"slot" (-1 while no one is renamed), "typed", "message"}};
    // "report": {"panel", "child" (a slot), "texts" (as shown), "bars", "export",
    //  "words": [{"word", "pinned"}] (the hardest words' rows)}.
    void FillState(nlohmann::json& screen) const override;
    static void Describe(ll::Describer<ParentViewController>& d);

    // The name "Child N" with the lowest N from 2 that no child has and the store accepts.
    static std::string NextDefaultName(const std::vector<std::string>& taken);

private:
    void ShowChildren(bool shown);
    void BuildChildren();
    void ClearChildren();
    void AddChild();
    void CyclePicture(size_t k);
    void TapRemove(size_t k);
    void Disarm();
    void StartRename(size_t k);
    void EndRename();
    void TypeName(std::string_view text);
    void EraseLetter();
    void FinishRename();
    void ShowName();
    void ShowReport(bool shown);
    void BuildReport();
    void NextChild();
    void Export();
    void TogglePin(size_t row);
    ReportPanel report_;
    int reportSlot_ = 0;
    std::vector<int> slot_;              // the child's slot behind each picture
    std::vector<ll::GameObject*> made_;  // every object BuildChildren made, for the next build
    OnScreenKeyboard keyboard_;
    int renaming_ = -1;  // the slot being renamed
    std::string typed_;
    std::string renameError_;
    int armedSlot_ = -1;
    double armedAt_ = 0;
};

}  // namespace letterlanes
