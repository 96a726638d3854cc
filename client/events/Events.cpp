// The event classes are header-only; this unit checks that the header stands on its own and that every
// class can be copied the way EventReceiverList copies it.

#include "client/events/Events.h"

static_assert(std::is_copy_constructible_v<ExecutionReportEvent>);
static_assert(std::is_copy_constructible_v<LogicalPositionReportEvent>);
static_assert(std::is_copy_constructible_v<ConnectedEvent>);
static_assert(SecurityEvent::kType == 1001 && OpenReflectorEvent::kType == 1059);
