/*
 * Static server address and port start as an empty string and 0.
 */
#include "ventix.h"

QString Ventix::ipServerx;
int Ventix::portServerx = 0;

Ventix::Ventix() = default;
