// Hints: the group a search would pop next, shown on the board when the player asks (the H key) or,
// when the player has turned it on, after a while without a tap. The game does not search itself: a
// host installs a Provider (the solver), and the game only asks and polls, once a frame, so the search
// may run between frames or on a thread of the host's with the round copied.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace hint {

/// The running round as a search needs it; plain data, copied into a request.
struct RoundView {
    /// Colour indices 0..4 by [row][column] (row 0 at the bottom), -1 for a free cell.
    std::array<std::array<int8_t, 10>, 11> grid{};
    std::array<int, 5> skillLevel{};         // attribute levels by colour index
    std::array<int, 2> missionKind{-1, -1};  // missions two and three
    std::array<int, 2> missionNumber{0, 0};
    std::array<bool, 2> missionComplete{true, true};
    int score = 0;   // the level's running score
    int target = 0;  // this round's cumulative target
    // Counted over the level so far, as the missions read them.
    int greatPops = 0, pairRun = 0, tripleRun = 0, doubleStreaks = 0, tripleStreaks = 0;
    int clearedRounds = 0;
};

/// A cell of the group to pop next; row -1 when the round has no group left.
struct Answer {
    int row = -1, column = -1;
};

class Provider {
  public:
    virtual ~Provider() = default;
    /// Starts computing the hint for `round` (copied). A request replaces one still in flight.
    virtual void request(const RoundView& round) = 0;
    /// The answer to the last request once it is ready (handed out once), nothing before. Called on
    /// the main thread once a frame; must not block.
    virtual std::optional<Answer> poll() = 0;
    /// Drops the request in flight; its answer is never handed out.
    virtual void cancel() = 0;
};

/// Installs the provider the game asks (null: hints show nothing). The host does this before launch.
void setProvider(std::shared_ptr<Provider> provider);
Provider* provider();

/// How long a hint stays on the board, and the stillness before an idle hint, in seconds.
constexpr float kShowSeconds = 2.0f;
constexpr float kIdleSeconds = 10.0f;

/// Whether the idle hint is on (off unless the player turned it on). Kept in the store's side table
/// "hints" under key "idle" (0 / 1), never among the settings keys.
bool idleHintOn(engine::SettingsStore& store);
/// Sets the idle hint and flushes.
void setIdleHintOn(engine::SettingsStore& store, bool on);

/// The round on the running gameplay scene; false when none is running.
bool viewOfRunningRound(RoundView& out);

}  // namespace hint
