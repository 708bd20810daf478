// The dump's views of the statistics and of the daily lake being played.
#include "app/DumpViews.h"
#include "engine/platform.h"
#include "more/DailyLake.h"
#include "more/Stats.h"
#include "state/GameConfig.h"

namespace inspect {

nlohmann::json stats() {
    nlohmann::json out = nlohmann::json::object();
    if (!GameConfig::getSingletonPtr()) return out;
    // Read as the game reads them (a damaged table reads as zeros), without writing anything.
    const std::optional<stats::Stats> s =
        stats::fromEntries(daily::durableStore().sideEntries(stats::kTable));
    for (const auto& [key, value] : stats::toEntries(s.value_or(stats::Stats{}))) out[key] = std::stoi(value);
    return out;
}

nlohmann::json daily() {
    const daily::Plan* plan = daily::plan();
    if (!plan) return nullptr;
    const daily::Record& r = daily::currentRecord();
    const daily::Standing st = daily::standing(daily::durableStore(), r.day);
    return {{"date", daily::formatDay(r.day)},
            {"seed", r.seed},
            {"best", st.best},
            {"streak", st.streak},
            {"level", {plan->map, plan->level}},
            {"touches", r.touches.size()}};
}

}  // namespace inspect
