/*
 * Fills the two slots of a layout node and finds a slot, or the pane built for it, by name through
 * the nested layouts.
 */
#include "workstation/views/SplitPanes.h"

namespace olbem {

int PaneSpec::SetSlot(int index, const olbem::ViewClass* viewClass, const std::string& name) {
    if (index < 0 || index > 1)
        return 0;
    Slots[index].ViewClass = viewClass;
    Slots[index].Name = name;
    return 1;
}

PaneSpec::PaneSlot* PaneSpec::FindSlot(const std::string& name) {
    for (auto& slot : Slots)
        if (slot.Name == name)
            return &slot;
    // Both own slots are compared first, so a name here hides the same name deeper down.
    for (auto& slot : Slots)
        if (slot.Child)
            if (PaneSlot* found = slot.Child->FindSlot(name))
                return found;
    return nullptr;
}

platform::gui::Window* PaneSpec::GetPane(const std::string& name) {
    PaneSlot* slot = FindSlot(name);
    return slot ? slot->Pane : nullptr;
}

} // namespace olbem
