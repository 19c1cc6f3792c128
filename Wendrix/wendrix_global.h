/*
 * Marks classes exported when building the library, imported when using it.
 */
#pragma once

#include <QtGlobal>

#if defined(WENDRIX_LIBRARY)
#define WENDRIX_EXPORT Q_DECL_EXPORT
#else
#define WENDRIX_EXPORT Q_DECL_IMPORT
#endif
