/*
 * Maps an outcome's kind to a fixed word; the words are string literals, so the pointer stays
 * valid for the whole program and is not freed.
 */
#include "game/outcome.h"

const char* outcomeKindName(Outcome::Kind kind) {
    using K = Outcome::Kind;
    switch (kind) {
    case K::Nothing:
        return "Nothing";
    case K::Selected:
        return "Selected";
    case K::SelectionDropped:
        return "SelectionDropped";
    case K::PairLeft:
        return "PairLeft";
    case K::KingLeft:
        return "KingLeft";
    case K::Drew:
        return "Drew";
    case K::NothingToDraw:
        return "NothingToDraw";
    case K::RemovalUndone:
        return "RemovalUndone";
    case K::DrawUndone:
        return "DrawUndone";
    case K::Dealt:
        return "Dealt";
    case K::Replayed:
        return "Replayed";
    case K::Resumed:
        return "Resumed";
    case K::QuitAsked:
        return "QuitAsked";
    }
    // Reached only by a value outside the listed kinds. With no default above, a compiler can warn
    // when a new kind lacks its word.
    return "?";
}
