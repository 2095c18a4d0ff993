package vantor.android.membership;

import java.util.ArrayList;
import java.util.List;

import vantor.bridge.membership.FindMembersCallbackProxy.UnityProxy;

/** Finds members by member id and by linked identity; the ids and identities it cannot find are a MemberNotFoundException. */
public final class FindMembersCommand extends MembershipCommand<FindMembersCommand, UnityProxy> {
    public FindMembersCommand() {
        super(UnityProxy.class);
    }

    private final List<String> memberIds = new ArrayList<>();
    private final List<Object> identities = new ArrayList<>();

    public synchronized FindMembersCommand setMemberIds(List<String> ids) {
        memberIds.clear();
        return addMemberIds(ids);
    }

    public synchronized FindMembersCommand addMemberIds(List<String> ids) {
        memberIds.addAll(ids);
        return this;
    }

    public synchronized FindMembersCommand setIdentities(List<Object> list) {
        identities.clear();
        return addIdentities(list);
    }

    public synchronized FindMembersCommand addIdentities(List<Object> list) {
        identities.addAll(list);
        return this;
    }

    public synchronized List<String> getMemberIds() { return new ArrayList<>(memberIds); }
    public synchronized List<Object> getIdentities() { return new ArrayList<>(identities); }

    @Override
    void checkArguments() {
        List<String> ids = getMemberIds();
        List<Object> list = getIdentities();
        require(!ids.isEmpty() || !list.isEmpty(), "FindMembersCommand needs member ids or identities");
        for (String id : ids) require(id != null && !id.isEmpty(), "FindMembersCommand: an empty member id");
        typed(list, Identity.class, "FindMembersCommand identities");
    }

    @Override
    public void execute() {
        run(o -> {
            String members = json(service().find(getMemberIds(),
                    typed(getIdentities(), Identity.class, "identities"), o));
            return (p, t, i, c, e) -> p.onFindMembers(t, i, members, NONE, c, e);
        }, (p, t, i, c, e) -> p.onFindMembers(t, i, EMPTY, NONE, c, e));
    }
}
