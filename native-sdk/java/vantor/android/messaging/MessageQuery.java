package vantor.android.messaging;

import java.util.ArrayList;
import java.util.Date;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

import vantor.android.Command;
import vantor.android.service.Services;

/**
 * What the find-messages commands share: the filters, sorting, grouping and paging the message
 * service applies. Source and target ids are kept per address type.
 */
public abstract class MessageQuery<T extends MessageQuery<T>> extends Command<T> {
    private final String kind;   // null: every kind
    private final String proxyMethod;
    private final List<String> messageIds = new ArrayList<>();
    private Date start, end;
    private SortDescriptor sortBy;
    private GroupDescriptor groupBy;
    private int offset, limit;
    private final List<Integer> sourceTypes = new ArrayList<>(), targetTypes = new ArrayList<>();
    private final Map<Integer, List<String>> sourceIds = new TreeMap<>(), targetIds = new TreeMap<>();

    protected MessageQuery(String kind, String proxyMethod) {
        this.kind = kind;
        this.proxyMethod = proxyMethod;
    }

    @SuppressWarnings("unchecked")
    private T me() {
        return (T) this;
    }

    private static List<Integer> numbers(List<Object> list) {
        List<Integer> out = new ArrayList<>();
        for (Object o : list) out.add(o instanceof Number ? ((Number) o).intValue() : -1);
        return out;
    }

    public String kind() { return kind; }
    public String proxyMethod() { return proxyMethod; }

    public synchronized T addMessageIds(List<String> ids) { messageIds.addAll(ids); return me(); }
    public synchronized T setMessageIds(List<String> ids) { messageIds.clear(); return addMessageIds(ids); }
    public synchronized List<String> getMessageIds() { return new ArrayList<>(messageIds); }
    public synchronized T setStartDate(Date d) { start = d; return me(); }
    public synchronized Date getStartDate() { return start; }
    public synchronized T setEndDate(Date d) { end = d; return me(); }
    public synchronized Date getEndDate() { return end; }
    public synchronized T setSortBy(SortDescriptor d) { sortBy = d; return me(); }
    public synchronized SortDescriptor getSortBy() { return sortBy; }
    public synchronized T setGroupBy(GroupDescriptor d) { groupBy = d; return me(); }
    public synchronized GroupDescriptor getGroupBy() { return groupBy; }
    public synchronized T setOffset(int n) { offset = n; return me(); }
    public synchronized int getOffset() { return offset; }
    public synchronized T setLimit(int n) { limit = n; return me(); }
    public synchronized int getLimit() { return limit; }

    public synchronized T addSourceTypes(List<Object> types) { sourceTypes.addAll(numbers(types)); return me(); }
    public synchronized T setSourceTypes(List<Object> types) { sourceTypes.clear(); return addSourceTypes(types); }
    public synchronized List<Integer> getSourceTypes() { return new ArrayList<>(sourceTypes); }
    public synchronized T addSourceIds(int type, List<String> ids) { sourceIds.computeIfAbsent(type, t -> new ArrayList<>()).addAll(ids); return me(); }
    public synchronized T setSourceIds(int type, List<String> ids) { sourceIds.remove(type); return addSourceIds(type, ids); }
    public synchronized List<String> getSourceIds(int type) { return new ArrayList<>(sourceIds.getOrDefault(type, List.of())); }
    public synchronized T addTargetTypes(List<Object> types) { targetTypes.addAll(numbers(types)); return me(); }
    public synchronized T setTargetTypes(List<Object> types) { targetTypes.clear(); return addTargetTypes(types); }
    public synchronized List<Integer> getTargetTypes() { return new ArrayList<>(targetTypes); }
    public synchronized T addTargetIds(int type, List<String> ids) { targetIds.computeIfAbsent(type, t -> new ArrayList<>()).addAll(ids); return me(); }
    public synchronized T setTargetIds(int type, List<String> ids) { targetIds.remove(type); return addTargetIds(type, ids); }
    public synchronized List<String> getTargetIds(int type) { return new ArrayList<>(targetIds.getOrDefault(type, List.of())); }

    /** Source or target ids by address type, copied. */
    public synchronized Map<Integer, List<String>> sourceIdMap() { return new TreeMap<>(sourceIds); }
    public synchronized Map<Integer, List<String>> targetIdMap() { return new TreeMap<>(targetIds); }

    @Override
    public void validate() {
        Services.validate(this);
    }

    @Override
    public void execute() {
        Services.execute(this);
    }
}
