-- Reopens the saved session: the plug-in is on the bus, active, with the
-- saved settings and its latency.
local common = dofile(arg[1] .. "/common.lua")

common.run(common.open_saved, function(session)
	local processor = common.find_plugin(session)
	print("reloaded " .. processor:name())
	if not processor:active() then
		common.fail("the reloaded plug-in is not active")
	end
	common.check_latency(processor)

	local wrong = {}
	for name, expected in pairs(common.SAVED_SETTINGS) do
		local value = common.get_normalised(processor, name)
		print(string.format("%s = %.6f (saved %.6f)", name, value, expected))
		if math.abs(value - expected) > common.VALUE_TOLERANCE then
			wrong[#wrong + 1] = string.format("%s came back as %g, saved as %g", name, value, expected)
		end
	end
	if #wrong > 0 then
		common.fail(table.concat(wrong, "; "))
	end
end)
