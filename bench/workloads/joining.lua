local function built()
  local text = ""
  for _ = 1, 2000 do text = text .. "x" end
  return text
end

local first, same = built(), 1
for _ = 2, tonumber(arg[1]) do
  if built() == first then same = same + 1 end
end
print(same)
