/*
 * Passes the current width back unchanged with the new height.
 */
#include "ui/ContainerResizer.h"

#include "platform/Node.h"

void ContainerResizer::resizeContainer(float height) { node().setSize({node().size().x, height}); }
