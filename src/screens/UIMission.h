// The daily-missions dialog, opened from the main menu, the level select and the in-game screen:
// one row per mission of today with its name, progress, rewards and state. Tapping a row collects
// a finished mission (its rewards fly up to the hint and shuffle counters at the top), plays on
// for one in progress, or asks for the video of the video mission. Play stands still while it is
// open. The rows are built once, when the dialog first starts, and refreshed at every show and
// every mission update.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "data/Mission.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/DialogUI.h"
#include "screens/MissionRowAPI.h"

class MissionDataModel;
class UIMissionBtnClick;

class UIMission : public DialogUI {
public:
    /// Seconds a reward takes to fly from its row to its counter.
    static constexpr float FLY_SECONDS = 0.6f;
    /// Seconds the "no video" notice stays.
    static constexpr float NOTICE_SECONDS = 2.5f;

    /// Runs at the end of every disable (a freeze too); the opener sets it.
    std::function<void()> closeEventHandler;

    void OnAwake() override;
    void OnStart() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void Listen() override;
    void StopListening() override;

    /// Refreshes every row from today's missions.
    void MissionUpdate();
    void OnClickExit();

    const std::vector<MissionRowAPI>& Rows() const { return _objAPIList; }
    /// The row of mission `index` (its button node), or nullptr.
    Node* RowNode(int index) const;
    /// The rewards of the mission are on their way to the counters.
    bool RewardsFlying() const { return _flying > 0; }

private:
    void BuildRows();
    void FlyReward(Node* from, Node* flyer, Node* counter);
    void RefreshCounters();
    void ShowNoVideo();

    Ref<Node> _content;
    Ref<ui::Button> _btnClose;
    std::shared_ptr<const Template> _itemTemplate;
    std::vector<MissionRowAPI> _objAPIList;
    std::vector<Ref<Node>> _rows;
    Ref<ui::Text> _hintCounter, _shuffleCounter, _notice;
    Ref<Node> _hintFlyer, _shuffleFlyer;
    std::set<int> _reportedKinds;  // reward kinds already logged as granting nothing
    EventToken _updateToken = 0, _closeToken = 0;
    std::vector<MissionStatus> _lastStatus;  // as the rows last showed it
    int _flying = 0;
    int _noticeShown = 0;
};
