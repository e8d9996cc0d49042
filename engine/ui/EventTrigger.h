#pragma once
// Bindings run on pointer events of its element: scene data such as
//   "triggers": [{"eventID": "PointerEnter", "callback": [{"target": "/Menu", "component": "Test",
//                 "method": "OnPointerEnterCalled", "object": "/Canvas/Play"}]}]
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Binding.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

struct EventTriggerEntry : Record {
  EventTriggerType eventID = EventTriggerType::PointerClick;
  UiEvent callback;
};

class EventTrigger final : public Behaviour,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerClickHandler {
 public:
  std::vector<EventTriggerEntry> triggers;

  /// Adds a code listener for one kind of event (a new entry with no bindings).
  void AddListener(EventTriggerType id, std::function<void()> listener);

  void OnPointerDown(PointerEventData&) override { Run(EventTriggerType::PointerDown); }
  void OnPointerUp(PointerEventData&) override { Run(EventTriggerType::PointerUp); }
  void OnPointerEnter(PointerEventData&) override { Run(EventTriggerType::PointerEnter); }
  void OnPointerExit(PointerEventData&) override { Run(EventTriggerType::PointerExit); }
  void OnPointerClick(PointerEventData&) override { Run(EventTriggerType::PointerClick); }

  static void reflect(Registry& r);

 private:
  void Run(EventTriggerType id);
};

}  // namespace eng
