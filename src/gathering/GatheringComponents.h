#pragma once
// Registers the gathering and building components for content files. Call
// before loading templates that use them (the start-up scene does).

namespace isle {

class ComponentRegistry;

void RegisterGatheringComponents(ComponentRegistry& r);

}  // namespace isle
