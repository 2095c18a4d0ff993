/*
 * Asks for a row of digits spelled out in words, collects the digits typed on the gate's keys and
 * reports through a callback whether they match. OpenParentGate claims the shared GateState, and
 * Release gives it back, whether the panel closes after an answer, is dismissed or is destroyed
 * while open. A touch reaches a key's bound method only when it begins and ends on that key. The
 * owner_ flag marks the gate holding the claim, and typing, dismissal and release do nothing
 * without it.
 */
#include "screens/ParentGate.h"

#include "touchkit/GateState.h"
#include "touchkit/ModalPanel.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {
GateState* State() { return GateState::Current(); }
}  // namespace

bool ParentGate::GateOpened() {
    const GateState* s = State();
    return s && s->Opened();
}

// Goes false as soon as the owning gate releases its claim, while GateOpened asks the shared
// state's own Opened().
bool ParentGate::PanelShowing() {
    const GateState* s = State();
    return s && s->panel;
}

void ParentGate::Awake() {
    if (ParentGateGameObject) ParentGateGameObject->SetActive(false);
}

// A request made while a gate counts as open is dropped, and its callback is never called. What
// was typed last time needs no clearing here, because Release has already emptied it.
void ParentGate::OpenParentGate(std::function<void(bool)> onGateClosed) {
    if (GateOpened()) return;
    GateState& s = *State();
    s.owner = this;
    s.panel = true;
    s.dismiss = [this] { Dismiss(); };
    owner_ = true;
    pressed_.clear();
    _onGateClosed = std::move(onGateClosed);
    if (AnswerInputText) AnswerInputText->text.clear();
    CreateQuestion();
    if (ParentGateGameObject) ParentGateGameObject->SetActive(true);
}

// The answer is kept as text, so leading zeros count: for three digits 0, 4 and 7 it is "047", and
// the question is their three words joined by commas. Each digit must stay within 0 to 9, as it
// indexes NumberTexts and becomes one character.
void ParentGate::CreateQuestion() {
    Answer.clear();
    std::string question;
    for (int k = 0; k < QuestionDigitNumber; ++k) {
        const int d = ll::Random::Range(0, 10);
        question += NumberTexts[static_cast<size_t>(d)];
        if (k < QuestionDigitNumber - 1) question += ", ";
        Answer += static_cast<char>('0' + d);
    }
    question_ = question;
    if (QuestionText) QuestionText->text = question;
}

void ParentGate::EnterDigit(int digit) {
    if (!owner_) return;  // a closed gate takes no digits
    typed_ += static_cast<char>('0' + digit);
    if (AnswerInputText) AnswerInputText->text = typed_;
    CheckAnswer();
}

void ParentGate::CheckAnswer() {
    // Only the exact length is judged. Digits entered during the closing delay make the text
    // longer, so they cannot report a second result.
    if (typed_.size() != static_cast<size_t>(QuestionDigitNumber)) return;
    Invoke("CloseParentGate", kCloseDelay);
    // The caller hears the result at the last digit, while the panel is still up; a wrong answer
    // closes the gate just as a right one does.
    if (_onGateClosed) _onGateClosed(typed_ == Answer);
}

void ParentGate::CloseParentGate() {
    if (ParentGateGameObject) ParentGateGameObject->SetActive(false);
    Release();
}

void ParentGate::Dismiss() {
    if (!owner_) return;
    // Dropping the callback first means a dismissed gate reports neither success nor failure from
    // here on.
    _onGateClosed = nullptr;
    // A close still waiting from a finished answer would otherwise shut the panel if the gate were
    // opened again before it fired.
    CancelInvoke("CloseParentGate");
    CloseParentGate();
}

void ParentGate::Release() {
    // Makes a repeated release harmless: destroying a gate that has already closed does not move
    // releaseAt later.
    if (!owner_) return;
    owner_ = false;
    typed_.clear();
    // The shared state is reset only if it still names this gate, so another gate's claim is left
    // alone. The dismiss function holds this object's pointer and must not outlive it.
    if (GateState* s = State(); s && s->owner == this) {
        s->owner = nullptr;
        s->panel = false;
        s->dismiss = nullptr;
        s->releaseAt = ll::Time::timeAsDouble() + kReleaseDelay;
    }
}

void ParentGate::OnDestroy() {
    // A scene that unloads with its gate open must not leave every later screen blocked: the gate
    // lets go as if its panel had closed now.
    Release();
}

const std::string& ParentGate::question() const { return question_; }
const std::string& ParentGate::typed() const { return typed_; }

// Holding the claim is not enough: the panel must also be visible and be the top modal panel.
bool ParentGate::AcceptsTouch(const UITouch&) {
    return owner_ && ParentGateGameObject && ParentGateGameObject->activeInHierarchy() &&
           ModalPanel::OnTop(ParentGateGameObject);
}

ll::GameObject* ParentGate::KeyAt(ll::Vec2 point) const {
    for (ll::GameObject* key : keys)
        if (key && key->activeInHierarchy() && UIKit::CheckPointInsideButton(point, *key)) return key;
    return nullptr;
}

// Presses are kept per finger, so several fingers can each hold a key. A touch that begins off the
// keys clears any old entry under the same finger id.
void ParentGate::OnTouchBegan(const UITouch& touch) {
    if (ll::GameObject* key = KeyAt(touch.position)) pressed_[touch.fingerId] = key;
    else pressed_.erase(touch.fingerId);
}

void ParentGate::OnTouchEnded(const UITouch& touch) {
    auto it = pressed_.find(touch.fingerId);
    if (it == pressed_.end()) return;
    ll::GameObject* began = it->second;
    // The entry goes before the bound method runs, since that method may itself change pressed_,
    // as OpenParentGate does.
    pressed_.erase(it);
    // Sliding off a key before lifting the finger cancels the press, even when it ends on another
    // key.
    if (KeyAt(touch.position) != began) return;
    const auto* binding = began->GetComponent<ParentGateButton>();
    if (binding && !binding->onClick.empty()) CallMethod(binding->onClick);
}

void ParentGate::Describe(ll::Describer<ParentGate>& d) {
    d.Inherit<UIViewController>();
    d.Field("ParentGateGameObject", &ParentGate::ParentGateGameObject);
    d.Field("QuestionText", &ParentGate::QuestionText);
    d.Field("AnswerInputText", &ParentGate::AnswerInputText);
    d.Field("keys", &ParentGate::keys);
    d.Method("EnterAnswer0", &ParentGate::EnterAnswer0);
    d.Method("EnterAnswer1", &ParentGate::EnterAnswer1);
    d.Method("EnterAnswer2", &ParentGate::EnterAnswer2);
    d.Method("EnterAnswer3", &ParentGate::EnterAnswer3);
    d.Method("EnterAnswer4", &ParentGate::EnterAnswer4);
    d.Method("EnterAnswer5", &ParentGate::EnterAnswer5);
    d.Method("EnterAnswer6", &ParentGate::EnterAnswer6);
    d.Method("EnterAnswer7", &ParentGate::EnterAnswer7);
    d.Method("EnterAnswer8", &ParentGate::EnterAnswer8);
    d.Method("EnterAnswer9", &ParentGate::EnterAnswer9);
    d.Method("CheckAnswer", &ParentGate::CheckAnswer);
    // This name is also the string passed to Invoke and CancelInvoke, so all of them must change
    // together.
    d.Method("CloseParentGate", &ParentGate::CloseParentGate);
}

void ParentGateButton::OnEnable() { UIButton::enableButton(&gameObject()); }

void ParentGateButton::Describe(ll::Describer<ParentGateButton>& d) { d.Field("onClick", &ParentGateButton::onClick); }

}  // namespace letterlanes
