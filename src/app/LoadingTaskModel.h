// The progress tasks of a loading screen: a task per progress percentage, a function that returns
// true once its step is done. A loading screen asks TryGetTask(p) at each percentage it reaches
// and goes past p only when that task says done. Percentages 0 to 4 are the framework's own.
#pragma once

#include <functional>
#include <map>

#include "framework/Singleton.h"

class LoadingTaskModel : public VantorFramework::Base::Singleton<LoadingTaskModel> {
public:
    using Task = std::function<bool()>;
    static constexpr int RESERVED_BELOW = 5;

    /// Registers `funcCallBack` at `framePercent`. A reserved or taken percentage throws
    /// std::invalid_argument unless `forceReplace`, which replaces whatever is there.
    void AddTask(int framePercent, Task funcCallBack, bool forceReplace = false);
    /// The task at the percentage, or one that is always done. A copy: a task may clear the tasks
    /// while it runs.
    Task TryGetTask(int framePercent) const;
    void ClearTask() { _taskDic.clear(); }
    std::size_t TaskCount() const { return _taskDic.size(); }

private:
    Task _defaultFuncTrue = [] { return true; };
    std::map<int, Task> _taskDic;
};
