/*
 * Defines the default constructor of the library's exported Wendrix class.
 */
#include "wendrix.h"

Wendrix::Wendrix() = default;
