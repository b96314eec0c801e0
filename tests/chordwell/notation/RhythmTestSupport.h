#pragma once
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVRhythmElement.h"

#include <QStringList>
#include <string>
#include <vector>

// Test helpers: figures written as text, "quarter+eighth|half" (tied elements
// joined by "+", the barline as "|"), and figure lists as those texts joined
// by "; ".
inline std::string namesOf(const QRVNotaFigureWithStartAndLength::Elements& elements)
{
    QStringList names;
    for (const auto& element : elements)
        names << element->name;
    return names.join(QLatin1Char('+')).toStdString();
}

inline std::string describe(const QRVNotaFigureWithStartAndLength& figure)
{
    std::string text = namesOf(figure.lRElements);
    if (!figure.rRElements.empty())
        text += "|" + namesOf(figure.rRElements);
    return text;
}

inline std::string describe(const std::vector<std::shared_ptr<QRVNotaFigureWithStartAndLength>>& figures)
{
    std::string text;
    for (const auto& figure : figures) {
        if (!text.empty())
            text += "; ";
        text += describe(*figure);
    }
    return text;
}
