package vantor.android.messaging;

import vantor.android.App;

public final class MemberTarget extends BaseAddress implements SendableAddress {
    private final vantor.android.membership.Member member;

    public MemberTarget(vantor.android.membership.Member member) {
        this(member, "", null);
    }

    public MemberTarget(vantor.android.membership.Member member, String installId, App app) {
        super(AddressTypes.MEMBER, installId, app);
        this.member = member;
    }

    public vantor.android.membership.Member getMember() { return member; }

    public MemberTarget setApp(App app) {
        app(app);
        return this;
    }

    @Override
    public String id() { return member == null ? "" : member.getMemberId(); }
}
