/*
 * Turns an element's pointer events into callbacks: the handlers in the header each pass their
 * kind to Run, which walks the list in order and invokes the entries whose eventID matches. The
 * list is filled by scene data through the reflected field, or by code through AddListener.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/reflect/Registry.h"

namespace eng {

// Entries of the same kind are not merged: two PointerEnter listeners make two entries, and both
// run in the order they were added.
void EventTrigger::AddListener(EventTriggerType id, std::function<void()> listener) {
  EventTriggerEntry e;
  e.eventID = id;
  e.callback.AddListener(std::move(listener));
  triggers.push_back(std::move(e));
}

void EventTrigger::Run(EventTriggerType id) {
  // A callback may change the list: the bound check is redone for every entry.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == id) triggers[i].callback.Invoke();
}

void EventTrigger::reflect(Registry& r) {
  r.Enum<EventTriggerType>("EventTriggerType", {{"PointerEnter", EventTriggerType::PointerEnter},
                                                {"PointerExit", EventTriggerType::PointerExit},
                                                {"PointerDown", EventTriggerType::PointerDown},
                                                {"PointerUp", EventTriggerType::PointerUp},
                                                {"PointerClick", EventTriggerType::PointerClick}});
  {
    using Self = EventTriggerEntry;
    r.RecordType<Self>("EventTriggerEntry")
        TRUCK_FIELDS(eventID, callback);
  }
  {
    using Self = EventTrigger;
    r.Component<Self>("EventTrigger").Base<Behaviour>() TRUCK_FIELDS(triggers);
  }
}

TRUCK_REFLECT(EventTrigger);

}  // namespace eng
