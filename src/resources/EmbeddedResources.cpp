/*
 * Ties the registration of the compiled-in resources to an object's lifetime, through two free
 * functions that keep the macros outside any namespace.
 */
#include "EmbeddedResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerBrenmoraResources() { Q_INIT_RESOURCE(brenmora); }
static void unregisterBrenmoraResources() { Q_CLEANUP_RESOURCE(brenmora); }

EmbeddedResources::EmbeddedResources()
{
    registerBrenmoraResources();
}

EmbeddedResources::~EmbeddedResources()
{
    unregisterBrenmoraResources();
}
