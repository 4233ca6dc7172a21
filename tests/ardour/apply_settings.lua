-- Sets the settings the session must keep (45 rpm, deep flutter, loud
-- noise) and saves.
local common = dofile(arg[1] .. "/common.lua")

common.run(common.open_saved, function(session)
	local processor = common.find_plugin(session)
	for name, value in pairs(common.SAVED_SETTINGS) do
		common.set_normalised(processor, name, value)
	end
	common.save(session)
end)
