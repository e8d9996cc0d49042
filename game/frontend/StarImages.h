#pragma once
// The task lists' star rows: the first `count` star images of a row turn the standard yellow.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

/// The engine's standard yellow.
inline const eng::Color kStarYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

/// Children 0 to count − 1 of `row` get their image coloured yellow; the others keep their colour.
inline void LightStars(eng::GameObject& row, int count) {
  for (int i = 0; i < count && i < row.transform().childCount(); ++i)
    if (auto* image = row.transform().GetChild(i)->gameObject().GetComponent<eng::Image>()) image->color = kStarYellow;
}
