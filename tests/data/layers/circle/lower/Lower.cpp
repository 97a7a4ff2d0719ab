// A low folder reaching up: lower -> upper -> middle -> lower.
  #  include "upper/Upper.h"
