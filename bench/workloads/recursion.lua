local function new_queens(size)
  local queens = {size = size, rows = {}, rising = {}, falling = {}}
  for i = 0, 2 * size do queens.rows[i], queens.rising[i], queens.falling[i] = false, false, false end
  return queens
end

local function solutions(queens, column)
  local size = queens.size
  if column == size then return 1 end
  local rows, rising, falling, found = queens.rows, queens.rising, queens.falling, 0
  for row = 0, size - 1 do
    if not rows[row] and not rising[row + column] and not falling[row - column + size] then
      rows[row], rising[row + column], falling[row - column + size] = true, true, true
      found = found + solutions(queens, column + 1)
      rows[row], rising[row + column], falling[row - column + size] = false, false, false
    end
  end
  return found
end

local function new_orders(size)
  local orders = {values = {}, count = 0, checksum = 0}
  for i = 0, size - 1 do orders.values[i] = i + 1 end
  return orders
end

local function swap(values, i, j) values[i], values[j] = values[j], values[i] end

local function permute(orders, n)
  orders.count = orders.count + 1
  orders.checksum = (orders.checksum * 31 + orders.values[0]) % 1000003
  if n == 0 then return end
  permute(orders, n - 1)
  for i = n - 2, 0, -1 do
    swap(orders.values, n - 1, i)
    permute(orders, n - 1)
    swap(orders.values, n - 1, i)
  end
end

local function push(towers, pile, disc)
  local top = towers.piles[pile]
  if top and top.size < disc.size then error("a larger disc on a smaller one") end
  disc.below = top
  towers.piles[pile] = disc
end

local function pop(towers, pile)
  local top = towers.piles[pile]
  towers.piles[pile] = top.below
  top.below = false
  return top
end

local function new_towers(discs)
  local towers = {piles = {[0] = false, false, false}, moves = 0}
  for size = discs, 1, -1 do push(towers, 0, {size = size, below = false}) end
  return towers
end

local function move(towers, from, to, discs)
  if discs == 1 then
    push(towers, to, pop(towers, from))
    towers.moves = towers.moves + 1
    return
  end
  local other = 3 - from - to
  move(towers, from, other, discs - 1)
  move(towers, from, to, 1)
  move(towers, other, to, discs - 1)
end

local found, orders, checksum, moves = 0, 0, 0, 0
for _ = 1, tonumber(arg[1]) do
  found = found + solutions(new_queens(8), 0)
  local permuter = new_orders(6)
  permute(permuter, 6)
  orders = orders + permuter.count
  checksum = (checksum + permuter.checksum) % 1000003
  local towers = new_towers(13)
  move(towers, 0, 1, 13)
  moves = moves + towers.moves
end
print(found .. " " .. orders .. " " .. checksum .. " " .. moves)
