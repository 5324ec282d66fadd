local function check(number, depth)
  if depth > 0 then return check(number, depth - 1) + 1 end
  if number % 4 ~= 0 then error({info = "refused", code = number % 100}) end
  return 1
end

local total = 0
for number = 0, tonumber(arg[1]) - 1 do
  local ok, result = pcall(check, number, 2)
  total = total + (ok and result or result.code)
end
print(total)
