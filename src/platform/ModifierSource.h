#pragma once

#include <Qt>

namespace cv {

// The keyboard's modifier state at the moment a handler asks (not the state
// of the click that started it). Option is Qt::AltModifier, Command
// Qt::ControlModifier, Control Qt::MetaModifier.
class ModifierSource {
public:
    virtual ~ModifierSource() = default;
    virtual Qt::KeyboardModifiers current() const = 0;

    bool optionDown() const { return current().testFlag(Qt::AltModifier); }
    bool commandDown() const { return current().testFlag(Qt::ControlModifier); }
    bool controlDown() const { return current().testFlag(Qt::MetaModifier); }

    // The source in use; never null. Without an installed one: the keyboard.
    static ModifierSource& instance();
    // Installs a source (not owned); nullptr restores the keyboard.
    static void install(ModifierSource* source);
};

// Asks the window system for the keys held now.
class KeyboardModifierSource : public ModifierSource {
public:
    Qt::KeyboardModifiers current() const override;
};

// Test double: holds whatever keys the test sets.
class HeldModifiers : public ModifierSource {
public:
    explicit HeldModifiers(Qt::KeyboardModifiers held = Qt::NoModifier) : held(held) {}
    Qt::KeyboardModifiers current() const override { return held; }
    Qt::KeyboardModifiers held;
};

// Installs a source for the life of the object (tests).
class ScopedModifierSource {
public:
    explicit ScopedModifierSource(ModifierSource* source) { ModifierSource::install(source); }
    ~ScopedModifierSource() { ModifierSource::install(nullptr); }
    ScopedModifierSource(const ScopedModifierSource&) = delete;
    ScopedModifierSource& operator=(const ScopedModifierSource&) = delete;
};

} // namespace cv
