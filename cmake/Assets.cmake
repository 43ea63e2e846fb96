# The asset build: turns the sources under assets/ into the package under build/package.
add_custom_target(jiffy_assets)
