/*
 * Registration rejects a reserved or taken percentage before the map is touched; lookup falls back
 * to a task that reports done at once.
 */
#include "app/LoadingTaskModel.h"

#include <stdexcept>

#include "framework/CSExtention.h"

void LoadingTaskModel::AddTask(int framePercent, Task funcCallBack, bool forceReplace) {
    if (!forceReplace && (framePercent < RESERVED_BELOW || _taskDic.count(framePercent)))
        throw std::invalid_argument(VantorFramework::CSExtention::FormatWith(
            "进度位置 {0} 已有处理函数或为框架预留！ 建议更换其它时间点处理！ ", framePercent));
    _taskDic[framePercent] = std::move(funcCallBack);
}

LoadingTaskModel::Task LoadingTaskModel::TryGetTask(int framePercent) const {
    auto it = _taskDic.find(framePercent);
    // An entry holding an empty function also gets the default, since calling an empty
    // std::function throws.
    return it == _taskDic.end() || !it->second ? _defaultFuncTrue : it->second;
}
