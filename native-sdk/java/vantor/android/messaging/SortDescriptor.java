package vantor.android.messaging;

/** Sorting of found messages: field 0 (creation date), order 0 (ascending) or 1 (descending). */
public final class SortDescriptor {
    private final int field, order;

    public SortDescriptor(int field, int order) {
        this.field = field;
        this.order = order;
    }

    public int getField() { return field; }
    public int getOrder() { return order; }
}
