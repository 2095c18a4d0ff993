/*
 * Runs the adults' page as a stack of modes that share one touch handler: the plain page, the
 * children panel, renaming on top of that panel, and the report panel. A touch goes to the topmost
 * mode, which changes the child store or the learning record and then rebuilds its view from what
 * is stored, so the lists on screen are not edited by hand apart from a changed picture. Children
 * are followed by slot, while buttons are followed by their index in lists that are thrown away at
 * each rebuild. My words, the children panel and the report open from the gate's callback, and
 * touches here stay blocked until the gate releases the screens. The per-frame update feeds a
 * typed keyboard into the rename and lets an armed Remove lapse.
 */
#include "screens/ParentViewController.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "children/ChildName.h"
#include "children/ChildPrefs.h"
#include "children/RecordExport.h"
#include "screens/ButtonDescriber.h"
#include "screens/DpLayout.h"
#include "screens/ParentGate.h"
#include "screens/TouchTargets.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {

// The width the row of pictures may fill, in the row's units. It starts to matter at six children:
// at the default spacing five take 5 x 0.145 = 0.725, while six would take 0.87.
constexpr float kChildRowWidth = 0.84f;
const ll::Color kArmedTint{0.95f, 0.16f, 0.14f, 1};  // a clear red over the button
const ll::Color kPlainTint{0.5f, 0.5f, 0.5f, 1};
const ll::Color kPinnedTint{0.25f, 0.62f, 0.3f, 1};  // green: the word stays in review

// The button's resting tint (and its pressed one, darker), kept by the button as it is pressed.
void Tint(ll::GameObject* button, const ll::Color& color) {
    if (auto* b = button->GetComponent<UIButton>()) {
        b->keyUpColor = color;
        b->keyDownColor = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
    }
    // The texture is coloured here as well, so the new tint shows at once and not only after the
    // next press.
    if (auto* look = button->GetComponent<ll::GUITexture>()) look->color = color;
}

// Gives null both for a null button and for a button with no text under it, so callers test the
// result before writing to it.
ll::GUIText* LabelOf(ll::GameObject* button) { return button ? button->GetComponentInChildren<ll::GUIText>() : nullptr; }

// What the name entry holds at most, in bytes: far past the 20 characters a name may have, so a
// name too long still shows (and is refused whole), while a pasted page is not kept.
constexpr size_t kMaxTypedBytes = 80;
constexpr const char* kRenameHint = "Type the name, then tap Done";
const ll::Color kRefusedColour{0.72f, 0.18f, 0.1f, 1};
const ll::Color kHintColour{0.1f, 0.45f, 0.25f, 1};

}  // namespace

// Tries N = 2, 3, 4 and so on, so a gap is filled first: with "Child 1" and "Child 3" taken the
// result is "Child 2". The loop has no upper limit; it ends because the taken list is finite, and
// it relies on the store's rule accepting some name of this form.
std::string ParentViewController::NextDefaultName(const std::vector<std::string>& taken) {
    for (int n = 2;; ++n) {
        std::string name = "Child " + std::to_string(n);
        if (!children::CheckChildName(name).ok()) continue;
        const bool used = std::any_of(taken.begin(), taken.end(),
                                      [&](const std::string& t) { return children::SameName(t, name); });
        if (!used) return name;
    }
}

// Brings the page to its resting state: the panels and the objects that serve only as patterns for
// copies are hidden. The fields are tested one by one, so a scene that leaves some of them out
// still starts.
void ParentViewController::Start() {
    GlobalManager::Main().PlayTitleBgm();
    if (removeTemplate) removeTemplate->SetActive(false);
    if (childrenPanel) childrenPanel->SetActive(false);
    if (reportPanel) reportPanel->SetActive(false);
    if (reportStyle) reportStyle->gameObject().SetActive(false);
    if (pinTemplate) pinTemplate->SetActive(false);
    if (renamePanel) renamePanel->SetActive(false);
    ScaleInterface();
    // The keyboard gets the addresses of these three members, and the static Build below fills the
    // same members. They are the only link between the two calls, so both must be given the same
    // fields.
    keyboard_.Bind(&letterKey, &spaceKey, &deleteKey);
    if (renameKeys) {
        OnScreenKeyboard::Build(*renameKeys, renameKeys->transform().localPosition.z, letterKey, spaceKey, deleteKey);
        // The keys from the wrist strip up, the name and its buttons just over them, in dp, so that
        // a phone's keys are a finger wide too.
        const float H = ScreenHeightDp(), spaceRow = UIButton::kWristStrip * H + 36;
        keyboard_.LayOutDp(spaceRow);
        // The name line stands 150 dp over the keys, but never nearer than 40 dp to the top: on a
        // screen 360 dp high it is held at 320 or lower. The buttons and the message are placed
        // from this one height, so they move together.
        const float top = std::min(H - 40, spaceRow + OnScreenKeyboard::HeightDp() + 150);
        PlaceDp(renameCancelButton, -220, top, 140, 54);
        PlaceDp(renameDoneButton, 220, top, 140, 54);
        PlaceDp(renameText, 0, top);
        PlaceDp(renameMessage, 0, top - 58);
    }
}

// Called with true from the gate's callback and with false from the close button. Disarming comes
// first, while the Remove buttons still exist, so that no armed slot outlives the panel and turns
// a later first tap into a removal.
void ParentViewController::ShowChildren(bool shown) {
    Disarm();
    if (childrenPanel) childrenPanel->SetActive(shown);
    // The page's own buttons stay under the panel (on a wide screen one would show beside it).
    for (ll::GameObject* page : {myWordsButton, childrenButton, reportButton, backButton})
        if (page) page->SetActive(!shown);
    if (shown) BuildChildren();
    else ClearChildren();
}

// The list made_ holds each built object once; the other lists point at the same objects and must
// be emptied with it, or a later touch would test a destroyed button. The highlight is not built
// here, so it is only hidden until BuildChildren finds the current child again.
void ParentViewController::ClearChildren() {
    for (ll::GameObject* o : made_) engine().Destroy(o);
    made_.clear();
    childButton.clear();
    removeButton.clear();
    nameButton.clear();
    slot_.clear();
    if (childHighlight) childHighlight->SetActive(false);
}

// Rebuilds the whole row from the store. Index k means the same child in slot_ and childButton,
// and in nameButton and removeButton too when there is a template to copy; the touch handler and
// the methods taking k depend on that. With no store or no row the lists are left empty.
void ParentViewController::BuildChildren() {
    ClearChildren();
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!store || !childrenRow) return;
    const std::vector<children::Child> kids = store->children().Children();
    const float z = childrenRow->transform().localPosition.z;
    const size_t n = kids.size();
    // A wider screen than 4:3 gives the row (squeezed with the interface) more of its width.
    const float wide = InterfaceRatio() < 1 ? 1.15f : 1.0f;
    const float rowWidth = kChildRowWidth * wide;
    // The spacing shrinks only when the row would overflow. At the default sizes on a 4:3 screen,
    // five children keep 0.145 (0.84 / 5 = 0.168 is wider), while six get 0.84 / 6 = 0.14. With no
    // children the division is skipped.
    const float distance = n ? std::min(childDistance * wide, rowWidth / static_cast<float>(n)) : childDistance;
    // Pictures shrink in step with the spacing, so the gaps keep their proportion: at a spacing of
    // 0.14 the size is 0.14 x 0.13 / 0.145, about 0.126.
    const float size = std::min(childSize, distance * childSize / (childDistance * wide));
    // Centres the row on x = 0: three children at 0.145 apart stand at -0.145, 0 and 0.145. The
    // test on n keeps the unsigned n - 1 from wrapping round when there are none.
    const float first = -distance * static_cast<float>(n > 0 ? n - 1 : 0) / 2;
    // Under each picture its name, as a button that opens the keyboard, and Remove: both at least a
    // finger high however small the screen. Where those would reach "Add a child" the row stands
    // higher.
    ll::Vec3 scale = removeTemplate ? removeTemplate->transform().localScale : ll::Vec3(0);
    // The buttons under neighbouring pictures would touch if they were as wide as the spacing, so
    // 5 percent is left free: at 0.14 a button is at most 0.133 wide.
    scale.x = std::min(scale.x, distance * 0.95f);
    // Turns the least touch size from dp into a share of the screen's height: one dp is dpi / 160
    // pixels, so 2 pixels at 320 dpi. A height of 0 would divide by zero, and then the template's
    // own height stands.
    if (ll::Screen::height() > 0)
        scale.y = std::max(scale.y,
                           (kLeastTouchDp + 2) * ll::Screen::dpi() / 160.0f / static_cast<float>(ll::Screen::height()));
    // Both are centres measured down from the picture's centre. With a size of 0.13 and buttons
    // 0.08 high, the name sits at -(0.065 + 0.025 + 0.04) = -0.13 and Remove at -0.13 - 0.08 -
    // 0.015 = -0.225.
    const float nameY = -(size * 0.5f + 0.025f + scale.y / 2), removeY = nameY - scale.y - 0.015f;
    float lift = 0;
    if (addChildButton) {
        const float addTop = addChildButton->transform().localPosition.y + addChildButton->transform().localScale.y / 2 +
                             0.015f;
        // Compares the top of "Add a child", plus a small gap, with the bottom edge of the Remove
        // buttons. If that top is at -0.20 and the edge at -0.265, the row rises by 0.065; if the
        // edge is already higher, the result is negative and the lift stays 0.
        lift = std::max(0.0f, addTop - (childrenRow->transform().localPosition.y + removeY - scale.y / 2));
    }
    for (size_t k = 0; k < n; ++k) {
        const float x = first + distance * static_cast<float>(k);
        ll::GameObject* picture = UIKit::CreateUIButton("Images/Interfaces/Garage/color_1");
        picture->SetName("childButton[" + std::to_string(k) + "]");
        picture->transform().SetParent(&childrenRow->transform(), false);
        picture->transform().localPosition = {x, lift, z + 1};
        picture->transform().localScale = {size, size, 1};
        picture->GetComponent<ll::GUITexture>()->texture = GlobalManager::GetCarSkinThumbnail(kids[k].picture);
        made_.push_back(picture);
        childButton.push_back(picture);
        slot_.push_back(kids[k].slot);

        // Names and Remove buttons are copies of one template. Without it their lists stay empty
        // and the pictures still work, which is why the touch handler loops over each list by its
        // own size.
        if (removeTemplate) {
            auto copy = [&](const std::string& name, float y) {
                ll::GameObject* button = engine().Instantiate(*removeTemplate);
                button->SetName(name + "[" + std::to_string(k) + "]");
                button->transform().SetParent(&childrenRow->transform(), false);
                button->transform().localPosition = {x, y + lift, z + 1};
                button->transform().localScale = scale;
                // The template is kept inactive, so the copy is switched on explicitly.
                button->SetActive(true);
                made_.push_back(button);
                return button;
            };
            ll::GameObject* name = copy("nameButton", nameY);
            if (ll::GUIText* label = LabelOf(name)) {
                if (nameTemplate) {
                    label->fontSize = nameTemplate->fontSize;
                    label->color = nameTemplate->color;
                }
                label->text = kids[k].name;
            }
            nameButton.push_back(name);
            removeButton.push_back(copy("removeButton", removeY));
        }
        // The frame is one scene object moved to the current child, not one per picture. If no
        // child is in the current slot it stays hidden, as ClearChildren left it.
        if (childHighlight && kids[k].slot == store->currentSlot()) {
            ll::Vec3& at = childHighlight->transform().localPosition;
            at.x = x;
            at.y = lift;
            at.z = z + 2;  // over the picture: the frame is open in its middle
            ll::Vec3& frame = childHighlight->transform().localScale;
            frame.x = size * 1.45f;
            frame.y = size * 1.3f;
            childHighlight->SetActive(true);
        }
    }
    const bool full = n >= static_cast<size_t>(children::kMaxChildren);
    if (addChildButton) {
        if (full) UIButton::disableButton(addChildButton);
        else UIButton::enableButton(addChildButton);
    }
    if (addChildText) addChildText->text = full ? "Six children: the most" : "Add a child";
}

// Resets all the Remove buttons rather than looking for the armed one, so it can be called at any
// time, armed or not. It must run only while removeButton holds living objects.
void ParentViewController::Disarm() {
    armedSlot_ = -1;
    for (ll::GameObject* remove : removeButton) {
        Tint(remove, kPlainTint);
        if (ll::GUIText* label = LabelOf(remove)) label->text = "Remove";
    }
}

// Within one frame the typed text is taken before the erase and the erase before Enter, so letters
// arriving together with Enter are part of the name. Enter comes last because finishing can end
// the rename and empty the typed name.
void ParentViewController::ScreenUpdate() {
    if (renaming_ >= 0 && _bCanInteract) {
        const OnScreenKeyboard::Typing typing = OnScreenKeyboard::ReadTyping();
        if (!typing.text.empty()) TypeName(typing.text);
        if (typing.erase) EraseLetter();
        // Escape is the back key: it leaves the page as ever, the name unchanged.
        if (typing.enter) FinishRename();
    }
    // Checked each update, so the arming ends without a touch: armed at 10.0, the button goes back
    // to plain in the first update after 14.0.
    if (armedSlot_ >= 0 && ll::Time::timeAsDouble() - armedAt_ > kRemoveArmedSeconds) Disarm();
}

void ParentViewController::AddChild() {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!store) return;
    const std::vector<children::Child> kids = store->children().Children();
    if (kids.size() >= static_cast<size_t>(children::kMaxChildren)) {
        GlobalManager::Main().PlaySfx("Sfx/button_back");
        return;
    }
    std::vector<std::string> names;
    // Marks the pictures already in use so that a new child gets one of its own. The range test
    // protects the index from a stored picture number outside the list.
    std::vector<bool> usedPicture(children::kPictureCount, false);
    for (const children::Child& child : kids) {
        names.push_back(child.name);
        if (child.picture >= 0 && child.picture < children::kPictureCount) usedPicture[child.picture] = true;
    }
    int picture = 0;
    while (picture < children::kPictureCount && usedPicture[picture]) ++picture;
    // The lowest free picture wins: with 0, 1 and 3 in use the new child gets 2. When all are in
    // use the search runs off the end and the choice falls back to 0, so pictures can repeat.
    if (picture == children::kPictureCount) picture = 0;
    // The first child of a store that has none yet is the player who has been playing: named
    // too, so the title's row shows them beside the new one.
    if (kids.empty()) {
        // The list kids is a copy taken before this, so the new name is added to names by hand;
        // picture 0 is now used as well. One tap on an empty store therefore gives "Child 1" with
        // picture 0 and "Child 2" with picture 1.
        store->children().Add("Child 1", 0);
        names.push_back("Child 1");
        picture = 1;
    }
    const children::ChildChange added = store->children().Add(NextDefaultName(names), picture);
    if (!added.ok()) ll::Debug::Log("adding a child: " + added.error);
    GlobalManager::Main().PlaySfx("Sfx/button_selectbus");
    // The row is rebuilt whether or not the store took the child, so it shows what is really
    // stored.
    BuildChildren();
}

// Steps to the next picture and wraps from the last to 0, whether or not another child has it. The
// button's texture changes only if the store accepted the change; nothing moves, so the row needs
// no rebuild.
void ParentViewController::CyclePicture(size_t k) {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!store || k >= slot_.size()) return;
    const children::Child* child = store->children().InSlot(slot_[k]);
    if (!child) return;
    const int next = (child->picture + 1) % children::kPictureCount;
    if (store->children().SetPicture(slot_[k], next))
        childButton[k]->GetComponent<ll::GUITexture>()->texture = GlobalManager::GetCarSkinThumbnail(next);
    GlobalManager::Main().PlaySfx("Sfx/button_selectbus");
}

void ParentViewController::TapRemove(size_t k) {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!store || k >= slot_.size()) return;
    // The armed state is kept as a slot, not as a button index. A first tap, or a tap on another
    // child's Remove, takes this branch: the earlier one is disarmed, so at most one is armed at a
    // time. Only a second tap on the same child goes past it.
    if (armedSlot_ != slot_[k]) {
        Disarm();
        armedSlot_ = slot_[k];
        armedAt_ = ll::Time::timeAsDouble();
        Tint(removeButton[k], kArmedTint);
        if (ll::GUIText* label = LabelOf(removeButton[k])) label->text = "Remove?";
        GlobalManager::Main().PlaySfx("Sfx/button_back");
        return;
    }
    // Read before the removal, since the store's current slot may be different afterwards. The
    // car's skin is reloaded only if the child who was playing is the one removed.
    const bool wasCurrent = store->currentSlot() == slot_[k];
    store->Remove(slot_[k]);
    if (wasCurrent) GlobalManager::Main().ReloadCarSkin();
    GlobalManager::Main().PlaySfx("Sfx/button_back");
    // Set directly rather than through Disarm, because the buttons are about to be replaced by
    // fresh copies that carry the template's look.
    armedSlot_ = -1;
    BuildChildren();
}

// Turns the index into a slot at once and keeps only the slot for the rest of the rename. Typing
// starts from the present name, so a small correction does not mean typing it all again. A child
// no longer in the store changes nothing on the page.
void ParentViewController::StartRename(size_t k) {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    const children::Child* child = store && k < slot_.size() ? store->children().InSlot(slot_[k]) : nullptr;
    if (!child) return;
    renaming_ = child->slot;
    typed_ = child->name;
    renameError_.clear();
    for (ll::GameObject* o : hiddenWhileRenaming) Show(o, false);
    if (renamePanel) renamePanel->SetActive(true);
    keyboard_.Show(true);
    GlobalManager::Main().PlaySfx("Sfx/button_mode");
    ShowName();
}

// The common way out for Done and Cancel. The row is rebuilt because the labels under the pictures
// still show the names from before the rename.
void ParentViewController::EndRename() {
    renaming_ = -1;
    typed_.clear();
    renameError_.clear();
    if (renamePanel) renamePanel->SetActive(false);
    for (ll::GameObject* o : hiddenWhileRenaming) Show(o, true);
    BuildChildren();
}

// Takes text from the on-screen keys as well as from a real keyboard. Bytes past the limit are
// dropped: with 78 held, only two more are taken. Any edit clears the last refusal, so the message
// goes back to the hint.
void ParentViewController::TypeName(std::string_view text) {
    for (char c : text) {
        if (typed_.size() >= kMaxTypedBytes) break;
        typed_ += c;
    }
    renameError_.clear();
    ShowName();
}

void ParentViewController::EraseLetter() {
    // A whole character: a name may hold letters of several bytes.
    while (typed_.size() > 1 && (static_cast<unsigned char>(typed_.back()) & 0xC0) == 0x80) typed_.pop_back();
    // Removes the first byte of the character, after the loop above has dropped its continuation
    // bytes (those of the form 10xxxxxx). For an e with an acute accent, C3 A9 in UTF-8, the loop
    // drops A9 and this drops C3. A plain letter skips the loop, and an empty name is left alone.
    if (!typed_.empty()) typed_.pop_back();
    renameError_.clear();
    ShowName();
}

// On success the rename closes. On a refusal it stays open with the typed text kept, so the parent
// can correct it and try again.
void ParentViewController::FinishRename() {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!store || renaming_ < 0) return EndRename();
    const children::ChildChange renamed = store->children().Rename(renaming_, typed_);
    if (!renamed.ok()) {
        // The old name stays; the page says which rule the typed one breaks.
        renameError_ = renamed.error;
        GlobalManager::Main().PlaySfx("Sfx/button_back");
        return ShowName();
    }
    GlobalManager::Main().PlaySfx("Sfx/button_selectbus");
    EndRename();
}

void ParentViewController::ShowName() {
    // The bar is a cursor added for display only; typed_ never receives it, so it cannot get into
    // the stored name.
    if (renameText) renameText->text = typed_ + "|";
    if (renameMessage) {
        renameMessage->text = renameError_.empty() ? kRenameHint : renameError_;
        renameMessage->color = renameError_.empty() ? kHintColour : kRefusedColour;
    }
}

void ParentViewController::ShowReport(bool shown) {
    if (reportPanel) reportPanel->SetActive(shown);
    for (ll::GameObject* page : {myWordsButton, childrenButton, reportButton, backButton})
        if (page) page->SetActive(!shown);
    if (exportText) exportText->text.clear();
    // Closing destroys the built rows, so the pin buttons that point into them are forgotten at
    // the same moment.
    if (!shown) {
        report_.Clear(engine());
        pinButton.clear();
        return;
    }
    const children::ChildPrefsStore* store = children::ChildrenOf(engine());
    // The report opens on the child who is playing. From here on reportSlot_ is separate from the
    // store's current slot, so NextChild can browse without changing who plays.
    reportSlot_ = store ? store->currentSlot() : 0;
    BuildReport();
}

// Builds the panel from the record's file, not from memory: flush, read the report, read the words
// in review, then lay out the rows. A missing record or a failed read still builds the panel, with
// the reason passed along in error.
void ParentViewController::BuildReport() {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    children::LearningRecord* record = store ? store->record() : nullptr;
    const children::Child* child = store ? store->children().InSlot(reportSlot_) : nullptr;
    children::RecordReport report;
    std::set<std::string> pinned;
    std::string error;
    if (!record) {
        report.complete = false;
        error = "no record is kept on this device";
    } else {
        record->Drain();  // the word just played (or pinned) is in the file
        // The report counts as complete only if both the file's reading and the record itself say
        // so for this child.
        if (children::ReadReport(record->path(), reportSlot_, children::WallClockMs(), report, error))
            report.complete = report.complete && record->complete(reportSlot_);
        else ll::Debug::LogWarning("report: " + error);
        std::vector<children::ReviewWord> review;
        std::string reviewError;
        if (children::LearningRecord::ReadReview(record->path(), reportSlot_, review, reviewError)) {
            for (const children::ReviewWord& w : review)
                if (w.pinned) pinned.insert(w.word);
        } else {
            // Failing to read the review list is only logged: the report is still shown, with no
            // word marked as pinned.
            ll::Debug::LogWarning("report: the words in review could not be read: " + reviewError);
        }
    }
    report_.Build(engine(), reportContent, reportStyle, pinTemplate, child ? child->name : "", report, pinned, error);
    pinButton.clear();
    for (const ReportPanel::WordRow& row : report_.rows())
        if (row.pin) {
            Tint(row.pin, row.pinned ? kPinnedTint : kPlainTint);
            pinButton.push_back(row.pin);
        }
    // With one child or none there is nobody to move on to, so the button is hidden.
    if (nextChildButton) nextChildButton->SetActive(store && store->children().Children().size() > 1);
}

void ParentViewController::NextChild() {
    const children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!store) return;
    const std::vector<children::Child> kids = store->children().Children();
    if (kids.empty()) return;
    // Finds the first child with a higher slot and wraps to the front when there is none; this
    // counts on the children being in slot order. With slots 0, 2 and 5 it goes from 2 to 5 and
    // from 5 to 0. It also works if the slot on show no longer has a child.
    auto after = std::find_if(kids.begin(), kids.end(), [&](const children::Child& c) { return c.slot > reportSlot_; });
    reportSlot_ = (after == kids.end() ? kids.front() : *after).slot;
    if (exportText) exportText->text.clear();
    GlobalManager::Main().PlaySfx("Sfx/button_selectbus");
    BuildReport();
}

void ParentViewController::Export() {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    children::LearningRecord* record = store ? store->record() : nullptr;
    const children::Child* child = store ? store->children().InSlot(reportSlot_) : nullptr;
    // This text stands as the reason when there is no record; otherwise it is handed to the
    // export, which reports its own failure through it.
    std::string error = "no record is kept on this device";
    std::filesystem::path written;
    bool ok = false;
    if (record) {
        // Flushed first, because the export works from the file and would otherwise miss entries
        // still waiting to be written.
        record->Drain();
        ok = children::ExportRecordTo(children::DocumentsFolder(), record->path(), reportSlot_,
                                      child ? child->name : "Child 1", children::WallClockMs(), written, error);
    }
    if (ok) ll::Debug::Log("report: the record was saved as " + written.string());
    else ll::Debug::LogWarning("report: the record could not be saved: " + error);
    // In the browser the file goes to the page's downloads: the folder it was written to is not the user's.
    const bool downloaded = ok && children::OfferDownload(written);
    if (downloaded) ll::Debug::Log("report: the record was offered as the download " + written.filename().string());
    if (exportText)
        exportText->text = downloaded ? "Downloaded as " + written.filename().string()
                           : ok       ? "Saved as " + written.string()
                                      : "Could not save: " + error;
    GlobalManager::Main().PlaySfx(ok ? "Sfx/button_parents" : "Sfx/button_back");
}

void ParentViewController::TogglePin(size_t row) {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    children::LearningRecord* record = store ? store->record() : nullptr;
    if (!record || row >= report_.rows().size()) return;
    const ReportPanel::WordRow& shown = report_.rows()[row];
    // The reference shown points into the report's rows, which BuildReport replaces, so both uses
    // of it come before that call.
    record->Pin(reportSlot_, shown.word, !shown.pinned, record->Now());
    GlobalManager::Main().PlaySfx(shown.pinned ? "Sfx/button_back" : "Sfx/button_selectbus");
    // Read back from the file, so the row shows what was stored (a failed write leaves it as it was).
    BuildReport();
}

// The modes are tested from the top down and each one returns, so a touch never reaches a button
// of the page beneath. Renaming comes before the children panel because that panel is still active
// while a name is typed.
void ParentViewController::OnTouchEnded(const UITouch& touch) {
    // While the gate holds the screens (open, and for its release after it closes) no button here
    // acts, the back button included.
    if (GateOpened()) return;
    if (renaming_ >= 0) {
        if (Hit(renameDoneButton, touch)) return FinishRename();
        if (Hit(renameCancelButton, touch)) {
            GlobalManager::Main().PlaySfx("Sfx/button_back");
            return EndRename();
        }
        switch (const OnScreenKeyboard::Press key = keyboard_.Pressed(touch); key.kind) {
            case OnScreenKeyboard::Press::Kind::Letter: {
                // Keys show small letters; a name starts each word with a capital.
                const bool wordStart = typed_.empty() || typed_.back() == ' ';
                GlobalManager::Main().PlaySfx("Sfx/button_mode");
                // The shift from small to capital relies on letter keys giving a to z: 'm' - 'a' +
                // 'A' is 'M'. Tapping m, a, y, space, l, e, e gives "May Lee". Text from a real
                // keyboard skips this step and keeps its own case.
                return TypeName(std::string(1, wordStart ? static_cast<char>(key.letter - 'a' + 'A') : key.letter));
            }
            case OnScreenKeyboard::Press::Kind::Space: return TypeName(" ");
            case OnScreenKeyboard::Press::Kind::Delete: return EraseLetter();
            case OnScreenKeyboard::Press::Kind::None: break;
        }
        return;
    }
    if (childrenPanel && childrenPanel->activeInHierarchy()) {
        for (size_t k = 0; k < nameButton.size(); ++k)
            if (Hit(nameButton[k], touch)) {
                Disarm();
                return StartRename(k);
            }
        // Tested before the Disarm below: if that ran first, the second tap would always find the
        // button unarmed and no child could ever be removed.
        for (size_t k = 0; k < removeButton.size(); ++k)
            if (Hit(removeButton[k], touch)) return TapRemove(k);
        // A touch that ends anywhere else on the panel, even on nothing, takes back an armed
        // Remove.
        Disarm();
        if (Hit(closeChildrenButton, touch)) return ShowChildren(false);
        if (Hit(addChildButton, touch)) return AddChild();
        for (size_t k = 0; k < childButton.size(); ++k)
            if (Hit(childButton[k], touch)) return CyclePicture(k);
        return;
    }
    if (reportPanel && reportPanel->activeInHierarchy()) {
        if (Hit(closeReportButton, touch)) return ShowReport(false);
        if (Hit(exportButton, touch)) return Export();
        if (Hit(nextChildButton, touch)) return NextChild();
        for (size_t k = 0; k < pinButton.size(); ++k)
            if (Hit(pinButton[k], touch)) return TogglePin(k);
        return;
    }
    if (Hit(backButton, touch)) {
        Leave(Scene::Title, "Sfx/button_back", 0.5f);
    } else if (Hit(myWordsButton, touch)) {
        // Without a gate the button does nothing; the page behind it is never opened unasked. The
        // same holds for the two buttons below.
        if (!parentGate) return;
        parentGate->OpenParentGate([this](bool correct) {
            if (correct) Leave(Scene::MyWords, "Sfx/button_parents", 0.5f);
        });
    } else if (Hit(childrenButton, touch)) {
        if (!parentGate) return;
        parentGate->OpenParentGate([this](bool correct) {
            // The callback runs at the third digit, while the gate's panel still shows. The
            // children panel is therefore built beneath it, and takes touches only once the gate
            // has released. A wrong answer leaves the page as it was.
            if (correct) ShowChildren(true);
        });
    } else if (Hit(reportButton, touch)) {
        if (!parentGate) return;
        parentGate->OpenParentGate([this](bool correct) {
            if (correct) ShowReport(true);
        });
    }
}


void ParentViewController::FillState(nlohmann::json& screen) const {
    // The cast is needed only because engine() is not const; the store is read through a const
    // pointer and nothing is changed.
    const children::ChildPrefsStore* store = children::ChildrenOf(const_cast<ParentViewController*>(this)->engine());
    nlohmann::json list = nlohmann::json::array();
    for (size_t k = 0; store && k < slot_.size(); ++k)
        if (const children::Child* child = store->children().InSlot(slot_[k]))
            list.push_back({{"name", child->name},
                            {"picture", child->picture},
                            {"slot", child->slot},
                            {"current", child->slot == store->currentSlot()}});
    // The message is given only during a rename, since the label may still hold its last text
    // afterwards. With no store the list is empty, but the other fields are still filled.
    screen["children"] = {{"panel", childrenPanel && childrenPanel->activeInHierarchy()},
                          {"armed", armedSlot_},
                          {"list", list},
                          {"rename",
                           {{"slot", renaming_},
                            {"typed", typed_},
                            {"message", renameMessage && renaming_ >= 0 ? renameMessage->text : ""}}}};
    screen["report"] = {{"panel", reportPanel && reportPanel->activeInHierarchy()},
                        {"child", reportSlot_},
                        {"texts", report_.Texts()},
                        {"bars", report_.bars()},
                        {"export", exportText ? exportText->text : ""}};
    nlohmann::json words = nlohmann::json::array();
    for (const ReportPanel::WordRow& row : report_.rows()) words.push_back({{"word", row.word}, {"pinned", row.pinned}});
    screen["report"]["words"] = words;
}

// Ties each scene field to the name it is described by. The strings repeat the member names, so
// renaming a member means deciding about its string too; the space and delete keys pass a second
// name as well.
void ParentViewController::Describe(ll::Describer<ParentViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    b.Button("backButton", &ParentViewController::backButton);
    b.Button("myWordsButton", &ParentViewController::myWordsButton);
    b.Button("childrenButton", &ParentViewController::childrenButton);
    d.Field("childrenPanel", &ParentViewController::childrenPanel);
    d.Field("childrenRow", &ParentViewController::childrenRow);
    d.Field("childHighlight", &ParentViewController::childHighlight);
    b.Button("addChildButton", &ParentViewController::addChildButton);
    d.Field("addChildText", &ParentViewController::addChildText);
    b.Button("closeChildrenButton", &ParentViewController::closeChildrenButton);
    d.Field("removeTemplate", &ParentViewController::removeTemplate);
    d.Field("nameTemplate", &ParentViewController::nameTemplate);
    d.Field("childSize", &ParentViewController::childSize);
    d.Field("childDistance", &ParentViewController::childDistance);
    // These three lists are empty until BuildChildren runs, and they change with each rebuild,
    // unlike the single buttons around them. The pin buttons at the end are the same kind, filled
    // by BuildReport.
    b.BuiltButtons("childButton", &ParentViewController::childButton);
    b.BuiltButtons("removeButton", &ParentViewController::removeButton);
    b.BuiltButtons("nameButton", &ParentViewController::nameButton);
    d.Field("renamePanel", &ParentViewController::renamePanel);
    d.Field("renameText", &ParentViewController::renameText);
    d.Field("renameMessage", &ParentViewController::renameMessage);
    b.Button("renameDoneButton", &ParentViewController::renameDoneButton);
    b.Button("renameCancelButton", &ParentViewController::renameCancelButton);
    d.Field("renameKeys", &ParentViewController::renameKeys);
    d.Field("hiddenWhileRenaming", &ParentViewController::hiddenWhileRenaming);
    b.Keys("letterKey", &ParentViewController::letterKey, OnScreenKeyboard::LetterKeyName);
    b.Button("spaceKey", &ParentViewController::spaceKey, "key_space");
    b.Button("deleteKey", &ParentViewController::deleteKey, "key_delete");
    b.Button("reportButton", &ParentViewController::reportButton);
    d.Field("reportPanel", &ParentViewController::reportPanel);
    d.Field("reportContent", &ParentViewController::reportContent);
    d.Field("reportStyle", &ParentViewController::reportStyle);
    b.Button("exportButton", &ParentViewController::exportButton);
    d.Field("exportText", &ParentViewController::exportText);
    b.Button("nextChildButton", &ParentViewController::nextChildButton);
    b.Button("closeReportButton", &ParentViewController::closeReportButton);
    d.Field("pinTemplate", &ParentViewController::pinTemplate);
    b.BuiltButtons("pinButton", &ParentViewController::pinButton);
}

}  // namespace letterlanes
