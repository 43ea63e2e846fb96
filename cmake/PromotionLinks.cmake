# The store pages that the all-stages-cleared screen promotes, one per difficulty that has a
# promotion page (easy, hard, insane). Empty by default: such a build opens no link. An environment
# variable of the same name overrides each at run time.
set(JIFFY_PROMO_LINK_EASY "" CACHE STRING "Store page promoted after all easy stages are cleared")
set(JIFFY_PROMO_LINK_HARD "" CACHE STRING "Store page promoted after all hard stages are cleared")
set(JIFFY_PROMO_LINK_INSANE "" CACHE STRING "Store page promoted after all insane stages are cleared")

set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/play/PromotionLinks.cpp TARGET_DIRECTORY jiffy_game
  APPEND PROPERTY COMPILE_DEFINITIONS
  "JIFFY_PROMO_LINK_EASY=\"${JIFFY_PROMO_LINK_EASY}\""
  "JIFFY_PROMO_LINK_HARD=\"${JIFFY_PROMO_LINK_HARD}\""
  "JIFFY_PROMO_LINK_INSANE=\"${JIFFY_PROMO_LINK_INSANE}\"")
