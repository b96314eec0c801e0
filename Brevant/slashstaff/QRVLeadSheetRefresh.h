#pragma once
#include <functional>

// How the staff cells bring the lead sheet up to date after they changed the
// slash-staff settings or the current template. The cells only name the step;
// the screen that shows the lead sheet installs the handler that performs it
// (its colours, a redraw of the score, a reflow of the bars over the systems,
// a re-spelling after the minor-chord style changed, the guitar-chord row).
// Every request runs at the next turn of the main queue, after the touch
// handler that asked for it has returned.
class QRVLeadSheetRefresh {
public:
    enum class Step { applyColors, redrawScore, reflowBarsIntoSystems, applyModulationChange, layoutGuitarChords };
    using Handler = std::function<void(Step)>;

    // The performer of the steps; an empty handler drops requests.
    static void setHandler(Handler handler);
    static bool hasHandler();
    // Queues the steps, in this order, on the main queue.
    static void request(std::initializer_list<Step> steps);
};
