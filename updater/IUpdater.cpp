/*
 * Builds the one concrete updater behind the interface, so that callers depend on the abstract
 * class alone.
 */
#include "updater/IUpdater.h"

#include "updater/UpdaterImp.h"

IUpdater::IUpdater() = default;
IUpdater::IUpdater(const IUpdater&) = default;
IUpdater::~IUpdater() = default;
IUpdater& IUpdater::operator=(const IUpdater&) = default;

IUpdater* IUpdater::CreateUpdater() {
    return new UpdaterImp;
}
