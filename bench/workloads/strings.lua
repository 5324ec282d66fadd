local char = string.char

local function key_of(number)
  local key = "item-" .. number % 5000 .. ":"
  for i = 0, 3 do key = key .. char(97 + (number + i) % 26) end
  return key
end

local wanted = {}
for i = 0, 7 do wanted[i + 1] = key_of(i * 997) end

local found, last = 0, ""
for number = 0, tonumber(arg[1]) - 1 do
  last = key_of(number)
  for i = 1, 8 do
    if last == wanted[i] then found = found + 1 end
  end
end
print(found .. " " .. last)
