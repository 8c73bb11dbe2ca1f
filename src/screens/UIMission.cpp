/*
 * Builds and refreshes the list of today's missions. OnStart makes one row per mission, and the
 * shared index ties together the mission, its entry in _objAPIList, its node in _rows and the
 * Index of its click component. MissionUpdate then rewrites all row texts, bars and badges from
 * the data, and compares each status with _lastStatus to spot a reward that was just taken. Such a
 * reward is animated by FlyReward, and the counters are held back until the last flight ends. Taps
 * on rows are handled in UIMissionBtnClick, which reaches this dialog through callbacks set in
 * Listen.
 */
#include "screens/UIMission.h"

#include <stdexcept>

#include "data/DataModel.h"
#include "data/LanguageModel.h"
#include "data/MissionDataModel.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CSExtention.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"
#include "screens/IGameFlow.h"
#include "screens/UIMissionBtnClick.h"
#include "services/AdManager.h"

using VantorFramework::CSExtention;

namespace {
// May give nullptr; callers keep the result in a Ref and test it before each use.
ui::Text* TextBelow(const Node* row, const char* name) {
    return NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(row, name);
}

/// The count as the counters show it: the infinity sign for an unlimited count.
std::string CountText(int count) { return DataModel::IsUnlimited(count) ? "\u221E" : std::to_string(count); }

// Switches the node around the text, so that whatever else sits in that node appears and
// disappears with it. Does nothing if the text or its parent is absent.
void ShowParentOf(const Ref<ui::Text>& text, bool show) {
    if (ui::Text* t = text.Live())
        if (Node* parent = t->GetNode().Parent()) parent->SetActive(show);
}

/// A mission title is a format with {0} for the target; a title that cannot be formatted is shown
/// as it stands rather than losing the row.
std::string Title(const Mission& mission) {
    try {
        // A name of "Win {0} games" with a target of 3 becomes "Win 3 games".
        return CSExtention::FormatWith(mission.Name, mission.Target);
    } catch (const std::invalid_argument&) {
        return mission.Name;
    }
}
}  // namespace

// Only the exit button and the row template are demanded here with an exception. Counters, notice
// and flyers are optional and are tested wherever they are used.
void UIMission::OnAwake() {
    SetUpDialog();
    _btnClose = NodeUtil::GetTheChildNodeComponetScripts<ui::Button>(Root(), "Button_Exit");
    if (!_btnClose) throw std::runtime_error("the mission dialog needs Button_Exit");
    _content = GetRefNode("content");
    _itemTemplate = GetRefTemplate("itemTemplate");
    if (!_itemTemplate) throw std::runtime_error("the mission dialog's itemTemplate holds no row template");
    _hintCounter = NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(Root(), "Text_HintCount");
    _shuffleCounter = NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(Root(), "Text_ShuffleCount");
    _notice = NodeUtil::GetTheChildNodeComponetScripts<ui::Text>(Root(), "Text_Notice");
    _hintFlyer = NodeUtil::FindTheChildNode(Root(), "Image_FlyHint");
    _shuffleFlyer = NodeUtil::FindTheChildNode(Root(), "Image_FlyShuffle");
    // Flyers and notice stay hidden until FlyReward or ShowNoVideo turns them on.
    for (const Ref<Node>& flyer : {_hintFlyer, _shuffleFlyer})
        if (flyer.Live()) flyer->SetActive(false);
    if (_notice.Live()) _notice->GetNode().SetActive(false);
}

void UIMission::OnStart() { BuildRows(); }

void UIMission::BuildRows() {
    MissionDataModel& missions = MissionDataModel::Instance();
    const int count = static_cast<int>(missions.TodayMission().size());
    if (count < MissionDataModel::MISSION_COUNT)
        Log::Error("UIMission: only " + std::to_string(count) + " of today's " + std::to_string(MissionDataModel::MISSION_COUNT) +
                     " missions could be built; the list shows those");
    for (int i = 0; i < count; ++i) {
        Node* row = Instantiate(*_itemTemplate, _content.Live());
        row->SetLocalScale(Vector3::One());
        row->SetName(row->Name() + "_" + std::to_string(i));
        auto* click = row->GetComponent<UIMissionBtnClick>();
        if (!click) throw std::runtime_error("the mission row template has no UIMissionBtnClick");
        // The click component finds its mission by this index at each tap, so rows must keep the
        // order of today's list.
        click->Index = i;
        MissionRowAPI api;
        api.txtName = TextBelow(row, "Text_Name");
        api.txtProgress = TextBelow(row, "Text_Progress");
        api.txtProgressReady = TextBelow(row, "Text_ProgressReady");
        api.txtFinish = TextBelow(row, "Text_Fin");
        api.txtCollect = TextBelow(row, "Text_Collect");
        api.txtGo = TextBelow(row, "Text_Go");
        api.imgBar = NodeUtil::GetTheChildNodeComponetScripts<ui::Image>(row, "Image_Fill");
        // The first reward badge is the hints', the second the shuffles'; each has its number.
        if (Node* rewards = NodeUtil::FindTheChildNode(row, "Container_Rewards")) {
            // Gives nullptr when the badge or its number is absent. With a single badge in the
            // container, number(1) fails the child count test and the shuffle number stays empty.
            auto number = [rewards](std::size_t place) -> ui::Text* {
                Node* num = place < rewards->ChildCount() ? rewards->GetChild(place)->FindChild("Text_Num") : nullptr;
                return num ? num->GetComponent<ui::Text>() : nullptr;
            };
            api.txtHintNum = number(0);
            api.txtShuffleNum = number(1);
        }
        _objAPIList.push_back(api);
        _rows.emplace_back(row);
    }
}

void UIMission::OnEnabled(bool replay) {
    EnterDialog(replay);
    // Play is halted only on a real opening and resumed in OnDisabled only on a real close; a
    // freeze and the replay after it leave the game state alone.
    if (!replay) IGameFlow::Get().SetIsGame(false);
}

void UIMission::OnDisabled(bool freeze) {
    ExitDialog(freeze);
    if (!freeze) IGameFlow::Get().SetIsGame(true);
    if (closeEventHandler) closeEventHandler();
}

void UIMission::Listen() {
    _btnClose->AddListener(Action(&UIMission::OnClickExit));
    MissionDataModel& missions = MissionDataModel::Instance();
    // Both tokens are kept because StopListening needs them to end exactly these subscriptions.
    _updateToken = missions.DelMissionUpdate.Subscribe([this] { MissionUpdate(); });
    _closeToken = missions.CloseUIEventHandler.Subscribe([this] { OnClickExit(); });
    // DelNoVideo is a static slot shared by all rows and captures this dialog, so StopListening
    // must empty it before the dialog can go away.
    UIMissionBtnClick::DelNoVideo = [this] { ShowNoVideo(); };
}

void UIMission::StopListening() {
    if (_btnClose.Live()) _btnClose->RemoveAllListeners();
    MissionDataModel& missions = MissionDataModel::Instance();
    missions.DelMissionUpdate.Unsubscribe(_updateToken);
    missions.CloseUIEventHandler.Unsubscribe(_closeToken);
    UIMissionBtnClick::DelNoVideo = nullptr;
}

void UIMission::OnShow() {
    PlayEntrance();
    // Catches up with changes made while the dialog was not subscribed.
    MissionUpdate();
}

Node* UIMission::RowNode(int index) const {
    // An index outside the built rows gives nullptr, as does a row whose node no longer lives.
    if (index < 0 || index >= static_cast<int>(_rows.size())) return nullptr;
    return _rows[static_cast<std::size_t>(index)].Live();
}

void UIMission::MissionUpdate() {
    std::vector<Mission>& missions = MissionDataModel::Instance().TodayMission();
    const LanguageModel& texts = LanguageModel::Instance();
    // The mission list and the built rows may differ in length; the smaller size keeps both
    // lookups in range.
    const std::size_t rows = std::min(missions.size(), _objAPIList.size());
    // New entries start as InProgress, so a mission that is already Done at the first refresh does
    // not look like a reward just taken. Only a recorded Collect followed by Done starts a flight.
    _lastStatus.resize(rows, MissionStatus::InProgress);
    for (std::size_t i = 0; i < rows; ++i) {
        const Mission& m = missions[i];
        MissionRowAPI& row = _objAPIList[i];
        // A reward just taken in this dialog flies from its row to its counter.
        if (IsShowing() && _lastStatus[i] == MissionStatus::Collect && m.MissionStatus == MissionStatus::Done) {
            // A mission with both rewards launches two flights, each with its own flyer. They run
            // from the node around the number to the node around the counter.
            if (row.txtHintNum.Live() && m.Rewards.Find(Mission::REWARD_HINTS))
                FlyReward(row.txtHintNum->GetNode().Parent(), _hintFlyer.Live(), _hintCounter.Live() ? _hintCounter->GetNode().Parent() : nullptr);
            if (row.txtShuffleNum.Live() && m.Rewards.Find(Mission::REWARD_SHUFFLES))
                FlyReward(row.txtShuffleNum->GetNode().Parent(), _shuffleFlyer.Live(), _shuffleCounter.Live() ? _shuffleCounter->GetNode().Parent() : nullptr);
        }
        // Recorded only after the comparison above, and also while the dialog is not showing, so
        // one change of status is animated at most once.
        _lastStatus[i] = m.MissionStatus;
        if (ui::Text* t = row.txtName.Live()) t->SetText(Title(m));
        if (ui::Text* t = row.txtFinish.Live()) t->SetText(texts.GetString("Fin"));
        if (ui::Text* t = row.txtCollect.Live()) t->SetText(texts.GetString("Collect"));
        // A row ready to collect shows its full count beside its full bar, as the others show theirs.
        const std::string progress = CSExtention::FormatWith("{0}/{1}", m.Current(), m.Target);
        for (const Ref<ui::Text>& text : {row.txtProgress, row.txtProgressReady})
            if (ui::Text* t = text.Live()) t->SetText(progress);
        // Rows count from 0, so with VIDEO_MISSION at 4 the fifth row reads "Watch" and the others
        // "Play".
        if (ui::Text* t = row.txtGo.Live())
            t->SetText(texts.GetString(static_cast<int>(i) == UIMissionBtnClick::VIDEO_MISSION ? "Watch" : "Play"));
        // Progress 3 of 5 fills the bar to 0.6. A target of zero or less shows a full bar, which
        // also avoids dividing by zero.
        if (ui::Image* bar = row.imgBar.Live())
            bar->SetFillAmount(m.Target > 0 ? static_cast<float>(m.Current()) / static_cast<float>(m.Target) : 1.0f);
        // Find yields a null pointer when the mission lacks that reward; its badge is then hidden
        // and its number left untouched.
        const int* hints = m.Rewards.Find(Mission::REWARD_HINTS);
        const int* shuffles = m.Rewards.Find(Mission::REWARD_SHUFFLES);
        ShowParentOf(row.txtHintNum, hints != nullptr);
        ShowParentOf(row.txtShuffleNum, shuffles != nullptr);
        if (hints && row.txtHintNum.Live()) row.txtHintNum->SetText(CSExtention::FormatWith("X{0}", *hints));
        if (shuffles && row.txtShuffleNum.Live()) row.txtShuffleNum->SetText(CSExtention::FormatWith("X{0}", *shuffles));
        // The insert comes last in the condition, so only unknown kinds enter the set, and its
        // `second` is true just the first time. Each such kind is therefore logged once per
        // dialog, not at every refresh.
        for (const auto& [kind, amount] : m.Rewards)
            if (kind != Mission::REWARD_HINTS && kind != Mission::REWARD_SHUFFLES && _reportedKinds.insert(kind).second)
                Log::Error("UIMission: mission " + std::to_string(m.ID + 1) + " rewards kind " + std::to_string(kind) +
                             ", which is neither hints (1) nor shuffles (2): it grants nothing and is not shown");
        // Each status shows the node around one of these three texts and hides the other two.
        ShowParentOf(row.txtFinish, m.MissionStatus == MissionStatus::Done);
        ShowParentOf(row.txtCollect, m.MissionStatus == MissionStatus::Collect);
        ShowParentOf(row.txtProgress, m.MissionStatus == MissionStatus::InProgress);
    }
    // A flight launched in the loop above has already raised _flying, so the counters keep their
    // old numbers until the icon arrives.
    if (_flying == 0) RefreshCounters();  // else when the rewards land
}

void UIMission::RefreshCounters() {
    DataModel& record = DataModel::Instance();
    if (ui::Text* t = _hintCounter.Live()) t->SetText(CountText(record.HintNum()));
    if (ui::Text* t = _shuffleCounter.Live()) t->SetText(CountText(record.ShuffleNum()));
}

void UIMission::OnClickExit() {
    if (Leaving()) return;  // also reached from the rows, through CloseUIEventHandler
    AdManager::Instance().DOT_EVENT("QUEST_DAILY_CLOSE");
    // Closing is handed over as a callback, so Leave decides when it runs; the Leaving check above
    // keeps a second request from logging the event again.
    Leave([this] { CloseSelf(); });
}

void UIMission::FlyReward(Node* from, Node* flyer, Node* counter) {
    // Without a start, an icon or a goal only the animation is dropped. _flying stays as it was,
    // so this reward does not delay the counters.
    if (!from || !flyer || !counter) return;
    flyer->SetActive(true);
    flyer->SetPosition(from->Position());
    flyer->SetLocalScale(Vector3::One());
    ++_flying;
    // The tween's callback can outlive the dialog and its nodes, so it holds Refs and tests each
    // one before use.
    Ref<UIMission> self = this;
    Ref<Node> target = counter, icon = flyer;
    Tweens::Manager().Kill(flyer);
    Tweens::Move(flyer, counter->Position(), FLY_SECONDS)
        ->SetEase(Ease::InOutQuad)
        .OnKill([self, target, icon] {
            if (Node* f = icon.Live()) f->SetActive(false);
            if (!self.Live()) return;
            // With two rewards in the air the first landing takes the count from 2 to 1 and the
            // second to 0, which refreshes both counters at once. The clamp keeps the count from
            // going negative.
            self->_flying = std::max(0, self->_flying - 1);
            if (self->_flying == 0) self->RefreshCounters();
            // The counter takes the reward with a little bounce.
            if (Node* c = target.Live()) {
                // Starting from full size lets the two yoyo loops, up to 1.18 and back, end at 1
                // even if an earlier bounce was still running.
                c->SetLocalScale(Vector3::One());
                Tweens::Scale(c, 1.18f, 0.12f)->SetLoops(2, LoopType::Yoyo);
            }
        });
}

void UIMission::ShowNoVideo() {
    ui::Text* notice = _notice.Live();
    if (!notice) return;
    notice->SetText(LanguageModel::Instance().GetString("No video right now. Please try again later."));
    notice->GetNode().SetActive(true);
    // Numbers each showing so that an old timer cannot hide a newer notice. If notices come at 0 s
    // and 1 s, the timer at 2.5 s holds 1 while the count is 2 and does nothing; the one at 3.5 s
    // matches and hides the notice.
    int shown = ++_noticeShown;
    Ref<UIMission> self = this;
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(NOTICE_SECONDS, [self, shown] {
        if (!self.Live() || self->_noticeShown != shown) return;
        if (ui::Text* n = self->_notice.Live()) n->GetNode().SetActive(false);
    });
}
