// The one variant behind every template row: it sets the row's steps up in
// order, restarts them in order and asks their checks in order, stopping at
// the first false. A row whose steps have no check answers nothing.
#include <algorithm>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

namespace {

class RowVariant : public Variant {
public:
    explicit RowVariant(VariantRow row) : row_(std::move(row)) {
        for (const Step& step : row_.steps) steps_.push_back(startStep(step));
    }

    ActivityKind adjust(ActivityKind kind) const override {
        for (StdButton b : row_.addButtons) kind.buttons.insert(b);
        for (StdButton b : row_.removeButtons) kind.buttons.erase(b);
        return kind;
    }

    // A step that plays numbered sounds plays those of its buttons.
    int numberedSounds() const override {
        int most = 0;
        for (const Step& step : row_.steps)
            if (const auto* play = std::get_if<PlaySound>(&step)) most = std::max(most, play->count);
        return most;
    }

    void InitGame(Controller& c) override {
        for (auto& step : steps_) step->setUp(c);
        if (row_.restartAfterSetUp) Restart(c);
    }

    void Restart(Controller&) override {
        for (int i : order(row_.restartOrder)) steps_[static_cast<size_t>(i)]->restart();
    }

    void Check(Controller& c) override {
        if (row_.silentCheck) return;
        bool judged = false;
        for (int i : order(row_.checkOrder)) {
            std::optional<bool> verdict = steps_[static_cast<size_t>(i)]->check();
            if (!verdict) continue;
            if (!*verdict) {
                c.ShowCheer(false);
                return;
            }
            judged = true;
        }
        if (judged) c.ShowCheer(true);
    }

private:
    // The given step indices, or every step in order when none are given;
    // indices out of range are dropped.
    std::vector<int> order(const std::vector<int>& given) const {
        const int count = static_cast<int>(steps_.size());
        std::vector<int> out;
        if (given.empty())
            for (int i = 0; i < count; ++i) out.push_back(i);
        for (int i : given)
            if (i >= 0 && i < count) out.push_back(i);
        return out;
    }

    VariantRow row_;
    std::vector<std::unique_ptr<RunningStep>> steps_;
};

}  // namespace

std::unique_ptr<Variant> makeRowVariant(VariantRow row) {
    return std::make_unique<RowVariant>(std::move(row));
}

}  // namespace tally::Codes
