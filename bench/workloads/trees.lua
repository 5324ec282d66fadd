local function new_tree(depth)
  if depth == 0 then return {} end
  return {new_tree(depth - 1), new_tree(depth - 1)}
end

local function count(tree)
  if not tree[1] then return 1 end
  return 1 + count(tree[1]) + count(tree[2])
end

local max_depth = tonumber(arg[1])
local long_lived = new_tree(max_depth)
for depth = 4, max_depth, 2 do
  local nodes = 0
  for _ = 1, 2 ^ (max_depth - depth + 4) do nodes = nodes + count(new_tree(depth)) end
  print(nodes)
end
print(count(long_lived))
